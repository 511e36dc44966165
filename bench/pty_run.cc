// bench_pty [-i INPUT] [-o TRANSCRIPT] -- PROGRAM ARGS...
//
// Runs PROGRAM on a new pseudo-terminal of 25 rows and 80 columns and is
// that terminal's other end: it reads everything the program draws (into
// TRANSCRIPT when given) and answers the cursor position query as a
// terminal with the cursor at row 1, column 1 would. With -i the
// program's keys come from INPUT instead of the terminal. Exits with the
// program's status (128 + the signal when it was killed).
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace bench {

namespace {

constexpr const char kCursorQuery[] = "\x1b[6n";
constexpr const char kCursorAnswer[] = "\x1b[1;1R";

[[noreturn]] void usage() {
  std::fputs("usage: bench_pty [-i INPUT] [-o TRANSCRIPT] -- PROGRAM ARGS...\n", stderr);
  std::_Exit(2);
}

void writeAll(int fd, const char* bytes, size_t n) {
  while (n > 0) {
    ssize_t put = ::write(fd, bytes, n);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;
    bytes += put;
    n -= static_cast<size_t>(put);
  }
}

[[noreturn]] void startProgram(const char* input, char** argv) {
  if (input) {
    int fd = ::open(input, O_RDONLY);
    if (fd < 0 || ::dup2(fd, STDIN_FILENO) < 0) {
      std::perror(input);
      std::_Exit(127);
    }
    ::close(fd);
  }
  ::execvp(argv[0], argv);
  std::perror(argv[0]);
  std::_Exit(127);
}

// Reads the terminal until the program and all it started have let go of
// it, answering each cursor query, even one split across two reads.
void serveTerminal(int master, FILE* transcript) {
  std::string tail;
  char bytes[1 << 16];
  for (;;) {
    ssize_t got = ::read(master, bytes, sizeof bytes);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return;  // EIO: the last holder of the terminal is gone
    if (transcript) std::fwrite(bytes, 1, static_cast<size_t>(got), transcript);
    tail.append(bytes, static_cast<size_t>(got));
    for (size_t at = tail.find(kCursorQuery); at != std::string::npos;
         at = tail.find(kCursorQuery, at + 1)) {
      writeAll(master, kCursorAnswer, std::strlen(kCursorAnswer));
    }
    size_t keep = std::strlen(kCursorQuery) - 1;
    if (tail.size() > keep) tail.erase(0, tail.size() - keep);
  }
}

int statusOf(int wait) {
  if (WIFEXITED(wait)) return WEXITSTATUS(wait);
  if (WIFSIGNALED(wait)) return 128 + WTERMSIG(wait);
  return 1;
}

}  // namespace

}  // namespace bench

int main(int argc, char** argv) {
  using namespace bench;
  const char* input = nullptr;
  const char* transcriptName = nullptr;
  int opt;
  while ((opt = ::getopt(argc, argv, "+i:o:")) != -1) {
    if (opt == 'i') {
      input = optarg;
    } else if (opt == 'o') {
      transcriptName = optarg;
    } else {
      usage();
    }
  }
  if (optind >= argc) usage();
  FILE* transcript = transcriptName ? std::fopen(transcriptName, "wb") : nullptr;
  if (transcriptName && !transcript) usage();

  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  pid_t child = ::forkpty(&master, nullptr, nullptr, &size);
  if (child < 0) {
    std::perror("forkpty");
    return 2;
  }
  if (child == 0) startProgram(input, argv + optind);
  serveTerminal(master, transcript);
  int wait = 0;
  while (::waitpid(child, &wait, 0) < 0 && errno == EINTR) {
  }
  if (transcript) std::fclose(transcript);
  return statusOf(wait);
}
