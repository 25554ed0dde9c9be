/*
 * Declares five 128-entry UTF-16 tables, one for the upper byte half of each named single-byte
 * code page.
 */
#pragma once

namespace dbase::detail {

extern const char16_t kHighHalf1250[128];
extern const char16_t kHighHalf852[128];
extern const char16_t kHighHalf1252[128];
extern const char16_t kHighHalf437[128];
extern const char16_t kHighHalf850[128];

} // namespace dbase::detail
