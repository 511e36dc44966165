/*
 * Turns the fixed-width date text of a packet into checked numbers and writes them in two mail
 * forms. Reading goes from the character pattern to the numbers to the calendar check, and each
 * step relies on the one before it. Writing appends to the caller's string and works out the
 * weekday from the date, as the packet's text has none. The writers check nothing themselves: they
 * index the tables by month and expect a date that packetDate would accept.
 */
#include "areaexport/mail_date.h"

#include <array>

namespace areaexport {

namespace {

constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<std::string_view, 7> kWeekdays = {"Sun", "Mon", "Tue", "Wed",
                                                       "Thu", "Fri", "Sat"};

// The packet's date: '0' stands for a digit, 'M' for a letter of the
// month's name (looked up afterwards), anything else for itself.
constexpr std::string_view kPattern = "00 MMM 00  00:00:00";

bool fits(char c, char pattern) {
  if (pattern == '0') return c >= '0' && c <= '9';
  // Any byte passes for 'M'; a name that is no month becomes 0 in monthOf and fails in valid.
  return pattern == 'M' || c == pattern;
}

bool matchesPattern(std::string_view text) {
  // The length is tested first because the loop below reads every position of the pattern without
  // a check.
  if (text.size() < kPattern.size()) return false;
  if (text.find_first_not_of(' ', kPattern.size()) != std::string_view::npos) return false;
  for (size_t i = 0; i < kPattern.size(); ++i) {
    if (!fits(text[i], kPattern[i])) return false;
  }
  return true;
}

int twoDigits(std::string_view text, size_t at) {
  return (text[at] - '0') * 10 + text[at + 1] - '0';
}

int monthOf(std::string_view name) {
  for (size_t m = 0; m < kMonths.size(); ++m) {
    if (kMonths[m] == name) return static_cast<int>(m) + 1;
  }
  return 0;
}

bool leapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && leapYear(year) ? 29 : kDays[month - 1];
}

bool valid(const MailDate& d) {
  // The month test must stand before daysInMonth, which would read before its table for month 0.
  // The day limit follows the year: 29 Feb 24 passes, 29 Feb 23 does not.
  return d.month >= 1 && d.day >= 1 && d.day <= daysInMonth(d.year, d.month) && d.hour < 24 &&
         d.minute < 60 && d.second < 60;
}

// Days since 1970-01-01 of a day of the proleptic Gregorian calendar.
long daysSinceEpoch(int year, int month, int day) {
  // The year is counted from March, so that a leap day is the last day of its year and shifts no
  // other month.
  year -= month <= 2;
  long era = (year >= 0 ? year : year - 399) / 400;
  long yearOfEra = year - era * 400;
  // March is month 0 here. The division gives the days before each month: 0 for March, 155 / 5 =
  // 31 for April.
  long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 400 years have 146097 days, and 719468 days lie between 1 March of year 0 and 1970-01-01. For
  // 12 March 2024: 5 * 146097 + 8777 - 719468 = 19794.
  return era * 146097 + dayOfEra - 719468;
}

std::string_view weekdayOf(const MailDate& d) {
  long days = daysSinceEpoch(d.year, d.month, d.day);
  // Day 0 was a Thursday, index 4. The remainder is negative before 1970, so 11 (4 + 7) keeps the
  // index from falling below zero; 19794 leaves 5, and 16 % 7 = 2 is Tuesday.
  return kWeekdays[static_cast<size_t>((days % 7 + 11) % 7)];
}

std::string_view monthName(const MailDate& d) { return kMonths[static_cast<size_t>(d.month - 1)]; }

// The number in exactly this many digits, a leading zero as fill; a
// date's numbers fit their columns. Two in every message: no printf.
void appendDigits(std::string& out, int value, int width, char fill) {
  // Room for four digits, so width must not exceed 4. They are filled from the right, and higher
  // digits of a larger value are dropped.
  char digits[4];
  for (int i = width - 1; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  if (digits[0] == '0') digits[0] = fill;
  out.append(digits, static_cast<size_t>(width));
}

// hh:mm:ss
void appendTime(std::string& out, const MailDate& d) {
  appendDigits(out, d.hour, 2, '0');
  out += ':';
  appendDigits(out, d.minute, 2, '0');
  out += ':';
  appendDigits(out, d.second, 2, '0');
}

}  // namespace

std::optional<MailDate> packetDate(std::string_view stored) {
  if (!matchesPattern(stored)) return std::nullopt;
  // The fixed offsets hold only once the pattern has matched. Year 49 becomes 2049 and 50 becomes
  // 1950.
  int year = twoDigits(stored, 7);
  MailDate date{year < 50 ? 2000 + year : 1900 + year,
                monthOf(stored.substr(3, 3)),
                twoDigits(stored, 0),
                twoDigits(stored, 11),
                twoDigits(stored, 14),
                twoDigits(stored, 17)};
  if (!valid(date)) return std::nullopt;
  return date;
}

std::string headerDate(const MailDate& d) {
  std::string text;
  appendHeaderDate(text, d);
  return text;
}

std::string separatorDate(const MailDate& d) {
  std::string text;
  appendSeparatorDate(text, d);
  return text;
}

void appendHeaderDate(std::string& text, const MailDate& d) {
  text.append(weekdayOf(d)).append(", ");
  appendDigits(text, d.day, 2, '0');
  text.append(" ").append(monthName(d)).append(" ");
  appendDigits(text, d.year, 4, '0');
  text += ' ';
  appendTime(text, d);
  text.append(" -0000");
}

void appendSeparatorDate(std::string& text, const MailDate& d) {
  text.append(weekdayOf(d)).append(" ").append(monthName(d)).append(" ");
  appendDigits(text, d.day, 2, ' ');
  text += ' ';
  appendTime(text, d);
  text += ' ';
  appendDigits(text, d.year, 4, '0');
}

}  // namespace areaexport
