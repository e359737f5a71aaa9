// The citizen to find: the target display shows a copy of one citizen template, and every citizen
// named after that template is the one to find.
#pragma once

#include <string_view>

// Whether `citizenName` holds the name of the template that `shownName` (the display's copy, with
// the copy suffix) was made from. An empty display's name is held by every name.
bool NamedLikeTarget(std::string_view citizenName, std::string_view shownName);
