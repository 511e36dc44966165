// The date of a stored message in the two forms of a mailbox: the
// Date: field and the date of the "From " line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace areaexport {

struct MailDate {
  int year, month, day, hour, minute, second;
};

// The date when the stored text has the packet's form, "DD Mon YY
// HH:MM:SS" (two blanks before the time, blanks after it allowed), and
// names a real day and time. A two-digit year below 50 is in the 2000s,
// others in the 1900s. The packet gives no time zone.
std::optional<MailDate> packetDate(std::string_view stored);

// "Tue, 12 Mar 2024 18:02:11 -0000": the zone marked as unknown.
std::string headerDate(const MailDate& date);

// "Tue Mar 12 18:02:11 2024".
std::string separatorDate(const MailDate& date);

// The two appended to out, whose room the messages of a run reuse.
void appendHeaderDate(std::string& out, const MailDate& date);
void appendSeparatorDate(std::string& out, const MailDate& date);

}  // namespace areaexport
