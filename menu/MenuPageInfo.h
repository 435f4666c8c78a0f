#pragma once

// What one menu page loads and, on a signboard page, what each signboard does.
struct MenuPageInfo {
    int layerCount = 0;       // layer pictures, 0 to 3
    int signboardCount = 0;   // signboard pictures, 0 to 4; up and down move between them
    char dir[255] = {};       // the page's folder in the menu package
    bool hasMap = false;      // the page is a world map
    // Per signboard: 1 to 7 show that page, 0 the options screen, -3 the
    // character screen, -1 quit at once, -2 nothing.
    int targets[4] = {};
};
