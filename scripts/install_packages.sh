# Sourced by the scripts: install_packages PACKAGE... installs the Debian
# packages named when run as root (CI), and otherwise names them and ends
# the script. Nothing happens when none is named.
install_packages() {
  [ $# -gt 0 ] || return 0
  if [ "$(id -u)" = 0 ]; then
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$@"
  else
    echo "Please install: $* (sudo apt-get install $*)" >&2
    exit 1
  fi
}
