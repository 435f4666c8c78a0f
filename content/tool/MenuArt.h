#pragma once
#include <map>
#include <string>

#include "Image.h"

// The pictures of the menu package (logo, main page, world maps, options,
// character screen, pause pictures, loading pictures, closing picture), by
// entry name.
std::map<std::string, Image> MenuPictures();
