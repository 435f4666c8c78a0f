#pragma once

class CEngine;
struct SDL_Texture;

// One picture of the level's background grid, held by value in the level.
struct BackgroundTile {
    CEngine* engine = nullptr;     // whose renderer draws it
    float x = 0;                   // top-left corner in the level, pixels
    float y = 0;
    float width = 0;               // size of the texture
    float height = 0;
    SDL_Texture* texture = nullptr; // owned by the level screen
};
