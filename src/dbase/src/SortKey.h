#pragma once

#include <QtGlobal>
#include <cstdint>
#include <string>

namespace dbase::detail {

// Sort keys compared byte for byte (memcmp order). No key contains a zero
// byte, so keys of several fields can be joined with a zero after each.

// Czech alphabetical order: letters compared first without accents and case
// (Č, Ř, Š, Ž and "ch" being letters of their own: C < Č, H < CH < I),
// then accents, then case (lower first), then the exact characters, so that
// different texts never tie and equal texts give equal keys.
void appendCzechKey(const char16_t *text, qsizetype size, std::string &out);

// Numbers order numerically with the empty value first.
void appendEmptyKey(std::string &out);
void appendNumberKey(double value, std::string &out);
void appendLogicalKey(int value, std::string &out);         // -1 empty, 0 false, 1 true
void appendDateKey(const char *yyyymmdd, std::string &out); // nullptr: empty

} // namespace dbase::detail
