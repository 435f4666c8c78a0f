#pragma once
#include <map>
#include <string>

#include "Image.h"

// The pictures of the ui package (digit font, heads-up display icons, map
// sprites), by entry name.
std::map<std::string, Image> UiPictures();
