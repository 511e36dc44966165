// The text layer over typical message files, as the reader, the export
// and a search go over them: the character set decided once a file, the
// match key made and searched once a file, in nanoseconds per byte of
// the files (the counter ns/byte; the library marks it with an s, as it
// is an inverted rate). Beside them, for scale: a plain case-sensitive
// find, and utf8proc folding each whole file (with its allocation) as the
// match key would without its runs.
//
//   bash bench/run.sh text
#include <benchmark/benchmark.h>
#include <utf8proc.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/charset.h"
#include "base/cp437.h"
#include "base/match_key.h"
#include "bench/packet_text.h"

namespace {

enum class Kind { kAscii, kCp437, kUtf8Latin, kUtf8Cjk };

// A stored message file: the header line of four quoted fields, then the
// body lines, every line ending in CR LF.
std::string storedFile(const bench::MessageText& m) {
  std::string file = "\"" + m.from + "\",\"" + m.to + "\",\"" + m.date + "\",\"" + m.subject;
  file += "\"\r\n";
  for (const std::string& line : m.body) file += line + "\r\n";
  return file;
}

// The generator's texts are code page 437 with a few accented letters.
std::string recoded(const std::string& cp437, Kind kind) {
  std::string text;
  for (char c : cp437) {
    const auto byte = static_cast<unsigned char>(c);
    if (kind == Kind::kUtf8Cjk && byte >= 'a' && byte <= 'z') {
      // A letter becomes one of 26 CJK ideographs: three bytes, two columns.
      const char32_t code = 0x4E00 + (byte - 'a') * 37;
      text += static_cast<char>(0xE0 | code >> 12);
      text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (byte < 0x80 || kind == Kind::kCp437) {
      text += c;
    } else if (kind == Kind::kAscii) {
      text += 'e';
    } else {
      text += mb::glyphText(byte, mb::GlyphEncoding::kUtf8);
    }
  }
  return text;
}

struct Files {
  std::vector<std::string> texts;
  std::vector<mb::Charset> charsets;
  int64_t bytes = 0;
};

const Files& filesOf(Kind kind) {
  static const std::vector<bench::MessageText> messages = [] {
    bench::Random random(2024);
    std::vector<bench::MessageText> made;
    for (size_t i = 0; i < 500; ++i) made.push_back(bench::makeMessage(random, i));
    return made;
  }();
  static Files files[4];
  Files& these = files[static_cast<int>(kind)];
  if (these.texts.empty()) {
    for (const bench::MessageText& m : messages) {
      these.texts.push_back(recoded(storedFile(m), kind));
      these.charsets.push_back(mb::charsetOf(these.texts.back()));
      these.bytes += static_cast<int64_t>(these.texts.back().size());
    }
  }
  return these;
}

template <typename Each>
void overFiles(benchmark::State& state, Kind kind, Each each) {
  const Files& files = filesOf(kind);
  for (auto _ : state) {
    for (size_t i = 0; i < files.texts.size(); ++i) each(files.texts[i], files.charsets[i]);
  }
  // Seconds per byte, times 10^9.
  state.counters["ns/byte"] = benchmark::Counter(
      static_cast<double>(files.bytes) * 1e-9,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["bytes/file"] =
      static_cast<double>(files.bytes) / static_cast<double>(files.texts.size());
}

// Words that the generator never writes: every search reads the whole file.
constexpr const char* kMissed = "Hauptbahnhof";

void charsetOf(benchmark::State& state, Kind kind) {
  overFiles(state, kind, [](const std::string& text, mb::Charset) {
    benchmark::DoNotOptimize(mb::charsetOf(text));
  });
}

void matchKey(benchmark::State& state, Kind kind) {
  mb::MatchKey keys;
  overFiles(state, kind, [&](const std::string& text, mb::Charset charset) {
    benchmark::DoNotOptimize(keys.of(text, charset).size());
  });
}

void textSearch(benchmark::State& state, Kind kind) {
  mb::TextSearch search(kMissed, mb::Charset::kUtf8);
  overFiles(state, kind, [&](const std::string& text, mb::Charset charset) {
    benchmark::DoNotOptimize(search.foundIn(text, charset));
  });
}

void plainFind(benchmark::State& state, Kind kind) {
  overFiles(state, kind, [](const std::string& text, mb::Charset) {
    benchmark::DoNotOptimize(text.find(kMissed));
  });
}

void libraryFolding(benchmark::State& state, Kind kind) {
  constexpr auto kOptions =
      static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_CASEFOLD);
  overFiles(state, kind, [&](const std::string& text, mb::Charset) {
    utf8proc_uint8_t* folded = nullptr;
    benchmark::DoNotOptimize(utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                                          static_cast<utf8proc_ssize_t>(text.size()), &folded,
                                          kOptions));
    std::free(folded);
  });
}

}  // namespace

BENCHMARK_CAPTURE(charsetOf, ascii, Kind::kAscii);
BENCHMARK_CAPTURE(charsetOf, cp437, Kind::kCp437);
BENCHMARK_CAPTURE(charsetOf, utf8_latin, Kind::kUtf8Latin);
BENCHMARK_CAPTURE(charsetOf, utf8_cjk, Kind::kUtf8Cjk);
BENCHMARK_CAPTURE(matchKey, ascii, Kind::kAscii);
BENCHMARK_CAPTURE(matchKey, cp437, Kind::kCp437);
BENCHMARK_CAPTURE(matchKey, utf8_latin, Kind::kUtf8Latin);
BENCHMARK_CAPTURE(matchKey, utf8_cjk, Kind::kUtf8Cjk);
BENCHMARK_CAPTURE(textSearch, ascii, Kind::kAscii);
BENCHMARK_CAPTURE(textSearch, utf8_latin, Kind::kUtf8Latin);
BENCHMARK_CAPTURE(textSearch, utf8_cjk, Kind::kUtf8Cjk);
BENCHMARK_CAPTURE(plainFind, ascii, Kind::kAscii);
BENCHMARK_CAPTURE(libraryFolding, ascii, Kind::kAscii);
BENCHMARK_CAPTURE(libraryFolding, utf8_latin, Kind::kUtf8Latin);
BENCHMARK_CAPTURE(libraryFolding, utf8_cjk, Kind::kUtf8Cjk);

BENCHMARK_MAIN();
