#pragma once

#include <span>

// The fourteen topics of the help balloon in the order of its list.
namespace napoveda {

struct Topic
{
    const char *label;   // the command label of the list (OfficeLabel3 to OfficeLabel16)
    const char *caption; // in the list
    int top;             // in the list
    const char *title;   // shown over the topic; the caption when nullptr
    const char *text;
    const char *information; // may be empty
};

std::span<const Topic> Topics();

} // namespace napoveda
