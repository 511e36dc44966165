# Sourced by the scripts that build: adds to need the Debian packages of
# the libraries that the build links and that are missing.
[ -e /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
[ -e /usr/include/gmock/gmock.h ] || need+=(libgmock-dev)
[ -e /usr/include/utf8proc.h ] || need+=(libutf8proc-dev)
