#pragma once
#include <SDL.h>

class CEngine;
struct CFont;
class CAnimation;

// One page of the menu screen: its pictures, its signboard highlight and,
// on a world map, its highlighted level node.
class CMenuPage {
public:
    // Keeps the counts and the map flag; nothing is loaded yet.
    CMenuPage(int layerCount, int signboardCount, bool hasMap);

    // Loads the page's pictures from its folder in the menu package.
    void Load(const char* dir);
    // Draws the page; firstLevel is the level of node 0, either arrow may be null.
    void Render(int firstLevel, CFont* font, CAnimation* coinSprite, CAnimation* arrowUp,
                CAnimation* arrowDown);
    // Destroys the page's pictures.
    void Release();

    // Node count of a world map: six on the last world, seven elsewhere.
    static int NodeCount(int firstLevel);
    // Whether a node is drawn open and can be started.
    static bool NodeOpen(int firstLevel, int node);
    // The demonstration set: the levels that can be started.
    static bool IsDemoLevel(int level);

    CEngine* engine = nullptr;
    SDL_Texture* layers[3] = {};
    SDL_Texture* signboards[4] = {};
    SDL_Texture* map = nullptr;
    SDL_Texture* locked = nullptr;
    SDL_Texture* levelSelected = nullptr;
    int coinCount = 0;   // coins already taken in the page's levels, worked out as it is drawn
    int layerCount = 0;
    int signboardCount = 0;
    bool hasMap = false;
    int selectedSignboard = 0;
    int selectedNode = 0;   // -1: none

private:
    // The coins already taken in the levels of the page's nodes.
    static int CoinsTaken(int firstLevel);
};
