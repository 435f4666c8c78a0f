#pragma once

class CEngine;
class CShaderSet;
class CMenuManager;
class COptionMenu;
class CPlayerMenu;
struct FrameLoop;

// The menu-side screens made at start-up (the level screen is g_levelManager)
// and the world map to return to after a level.
struct ScreenSwitch {
    CMenuManager* menu = nullptr;
    COptionMenu* options = nullptr;
    CPlayerMenu* playerMenu = nullptr;
    int rememberedPage = 1;   // the menu's page at the last switch away from it
};

extern ScreenSwitch g_screenSwitch;

// Makes and loads the four screens and the save record, in start-up order.
// Returns the first screen to show: the menu.
CMenuManager* SetUpScreens(CEngine* engine, CShaderSet* shaderSet);

// The frame loop's switch when the current screen has raised its done flag:
// reads the save data, shows the loading picture and picks the next screen.
void SwitchScreens(FrameLoop& loop);

// The level a chosen world-map level stands for: the seventh node of worlds
// 1 to 5 is one of the bonus levels 36 to 40.
int LevelOfChoice(int page, int chosen);
