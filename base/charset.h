// Which character set a stored or packet text is in. A text is UTF-8
// when its bytes are UTF-8 (base/utf8.h) and hold at least one byte of
// 0x80 or more; everything else is code page 437, as texts have always
// been taken. Pure ASCII reads the same either way.
#pragma once

#include <string_view>

namespace mb {

enum class Charset { kCp437, kUtf8 };

// A sequence cut short still counts as UTF-8 where the text ends, and
// where a line (CR or LF) or a stored field (its closing quote) ends right
// after it; where a line end cut it, the next line may begin with its
// rest. Stores imported before texts were taken as UTF-8 hold such cuts:
// fields cut by bytes and long lines split by bytes. A text in code page
// 437 is taken as UTF-8 only when every byte of 0x80 and more falls into
// place as UTF-8 would have it: rare, and then accepted.
Charset charsetOf(std::string_view text);

}  // namespace mb
