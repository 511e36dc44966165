/*
 * Runs byte strings through a KeyDecoder and compares the keys, written out as one string, with
 * the expected text. One table uses the default ASCII encoding, the other UTF-8. The checks on
 * waitingAfterEsc and betweenKeys drive a decoder directly, because they look at its state between
 * bytes, which the finished string can't show.
 */
#include "base/posix/key_decoder.h"

#include <gtest/gtest.h>

#include <string>

namespace mb {
namespace {

std::string keyName(const Key& key) {
  switch (key.kind) {
    case Key::kChar:
      return std::string(1, static_cast<char>(key.ch));
    case Key::kText:
      // The brackets show where one text key ends: an e and a combining mark come out as e<mark>,
      // two keys rather than one.
      return "<" + key.text + ">";
    case Key::kEnter:
      return "<Enter>";
    case Key::kBackspace:
      return "<BS>";
    case Key::kLeft:
      return "<Left>";
    case Key::kEsc:
      return "<Esc>";
    case Key::kOther:
      return "<Other>";
    case Key::kEndOfInput:
      return "<End>";
  }
  return "?";
}

// Feeds the bytes, then tells the decoder that the wait for more ran out
// when asked to, and names the keys it gives.
std::string decode(const std::string& bytes, bool timeOut,
                   GlyphEncoding encoding = GlyphEncoding::kAscii) {
  // A fresh decoder for each case, so that no unfinished sequence leaks into the next.
  KeyDecoder decoder(encoding);
  for (char c : bytes) decoder.feed(static_cast<unsigned char>(c));
  // Comes after the last byte, so it can turn only an ESC at the very end into a key.
  if (timeOut) decoder.timeOut();
  // Keys are collected once all bytes are in: a case checks their order, not the byte at which
  // each appeared.
  std::string keys;
  while (decoder.hasKey()) keys += keyName(decoder.takeKey());
  return keys;
}

// One row of either table; what is printed when the row fails, and timeOut says whether the wait
// for more bytes runs out at the end.
struct Case {
  const char* what;
  std::string bytes;
  bool timeOut;
  std::string keys;
};

TEST(KeyDecoderTest, DecodesBytesIntoKeys) {
  // Many rows end with an ordinary letter to show that the decoder is back at ground: in ESC ( B k
  // the B belongs to the sequence and only k is a key. The Alt row splits its literal because a
  // hex escape takes in every hex digit that follows, here a and b.
  const Case cases[] = {
      {"printable characters", "aZ~ 1", false, "aZ~ 1"},
      {"CR is Enter", "\r", false, "<Enter>"},
      {"LF is Enter", "\n", false, "<Enter>"},
      {"CR LF is one Enter", "\r\n", false, "<Enter>"},
      {"LF LF and CR CR are two", "\n\n\r\r", false, "<Enter><Enter><Enter><Enter>"},
      {"LF after a character after CR", "\ra\n", false, "<Enter>a<Enter>"},
      {"DEL and BS are Backspace", "\x7f\b", false, "<BS><BS>"},
      {"CSI D is Left Arrow", "\x1b[D", false, "<Left>"},
      {"SS3 D is Left Arrow", "\x1bOD", false, "<Left>"},
      {"a lone ESC waits", "\x1b", false, ""},
      {"a lone ESC after the wait is Esc", "\x1b", true, "<Esc>"},
      {"two ESCs", "\x1b\x1b", true, "<Esc><Esc>"},
      {"ESC before a control byte", "\x1b\r", false, "<Esc><Enter>"},
      {"other arrows are swallowed", "\x1b[A\x1b[B\x1b[C\x1bOA", false, ""},
      {"CSI with parameters", "\x1b[1;5Dx", false, "x"},
      {"function keys", "\x1b[3~\x1b[15~\x1bOP\x1b[[A", false, ""},
      {"cursor report", "\x1b[12;40R", false, ""},
      {"private CSI", "\x1b[?1;2cq", false, "q"},
      {"OSC up to BEL", "\x1b]0;title\aa", false, "a"},
      {"OSC up to ST", "\x1b]0;ti\x1b\\b", false, "b"},
      {"DCS up to ST", "\x1bP1$r0m\x1b\\c", false, "c"},
      {"ESC inside a string starts a sequence", "\x1b]0;t\x1b[D", false, "<Left>"},
      {"Alt with a key",
       "\x1b"
       "ab",
       false, "b"},
      {"designation", "\x1b(Bk", false, "k"},
      {"bytes 128-255 are dropped", "\x80\xc3\xa9\xff", false, ""},
      {"other control bytes", "\x01\t\x1f", false, "<Other><Other><Other>"},
      {"a control byte breaks a CSI", "\x1b[1\r", false, "<Enter>"},
      {"CAN cancels a sequence", "\x1b[1\x18z", false, "z"},
      {"SUB cancels a string", "\x1b]abc\x1az", false, "z"},
      {"the wait ends nothing inside a CSI", "\x1b[", true, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decode(c.bytes, c.timeOut), c.keys) << c.what;
  }
}

// On a UTF-8 terminal a whole code point is a key; what is no UTF-8, a
// sequence cut short and the C1 codes are dropped.
TEST(KeyDecoderTest, TakesUtf8FromAUtf8Terminal) {
  // A broken sequence must not take the next good one with it: in E2 C3 A9 the C3 cuts E2 short
  // and then starts a character of its own. In the last row the two bytes of a character fall
  // inside an OSC string, where they never reach the UTF-8 gathering.
  const Case cases[] = {
      {"two-, three- and four-byte characters", "\xc3\xa9\xe2\x80\x94\xf0\x9f\x98\x80", false,
       "<\xc3\xa9><\xe2\x80\x94><\xf0\x9f\x98\x80>"},
      {"a combining mark is a key of its own", "e\xcc\x81", false, "e<\xcc\x81>"},
      {"a sequence cut short by ASCII", "\xe2\x80z", false, "z"},
      {"a sequence cut short by another", "\xe2\xc3\xa9", false, "<\xc3\xa9>"},
      {"a lone continuation byte and 0xff",
       "\x80\xff"
       "a",
       false, "a"},
      {"an overlong form and a surrogate",
       "\xc0\xaf\xed\xa0\x80"
       "b",
       false, "b"},
      {"C1 codes",
       "\xc2\x85\xc2\x9b"
       "c",
       false, "c"},
      {"no-break space", "\xc2\xa0", false, "<\xc2\xa0>"},
      {"inside a sequence it is swallowed", "\x1b]\xc3\xa9\a", false, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decode(c.bytes, c.timeOut, GlyphEncoding::kUtf8), c.keys) << c.what;
  }
  KeyDecoder decoder(GlyphEncoding::kUtf8);
  // E2 opens a three-byte character. The state is still ground, so only the gathered byte tells
  // that a key is under way.
  decoder.feed(0xe2);
  EXPECT_FALSE(decoder.betweenKeys()) << "Ctrl-L now would be no key";
}

TEST(KeyDecoderTest, WaitsOnlyAfterALoneEsc) {
  KeyDecoder decoder;
  EXPECT_FALSE(decoder.waitingAfterEsc());
  decoder.feed(27);
  EXPECT_TRUE(decoder.waitingAfterEsc());
  // The [ settles that the ESC was no key, so the wait is over although the sequence is not.
  decoder.feed('[');
  EXPECT_FALSE(decoder.waitingAfterEsc());
  decoder.feed('D');
  ASSERT_TRUE(decoder.hasKey());
  // The same decoder carries the sequence through: the checks in between did not disturb it, and
  // it yields one key.
  EXPECT_EQ(decoder.takeKey(), Key::of(Key::kLeft));
  EXPECT_FALSE(decoder.hasKey());
}

}  // namespace
}  // namespace mb
