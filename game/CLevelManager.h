#pragma once
#include <cstdint>
#include <vector>

#include "engine/CGameManager.h"
#include "game/BackgroundTile.h"
#include "game/BulletSlot.h"
#include "game/CEntity.h"

class CEngine;
class CEntityRegistry;
struct CFont;
class CLuaScript;
class CPlayer;
struct CTimer;
class CAnimation;
struct SDL_Texture;
struct b2Vec2;
namespace FMOD {
class Sound;
}

// The level screen: builds a level from the level package, plays and draws
// it. Made once at start-up and never destroyed.
class CLevelManager : public CGameManager {
public:
    // The finished level that the demonstration order ends with.
    static constexpr int32_t kLastDemoLevel = 12;

    // Zeroed fields, the font, both clocks, the player and the registry.
    CLevelManager();

    // One-time set-up with the engine: font picture, render targets, camera margins.
    void Init(CEngine* engine);

    // One frame's logic: rebuild after a death, pause page, level end, or play.
    void Update() override;
    // Draws the level through the two render targets.
    void Render() override;
    // Frees the level; nonzero full also frees its pictures, music and HUD.
    void Release(int full) override;

    // Loads and fully builds level levelNumber; the caller starts the clock.
    void LoadLevel(int levelNumber);
    // Builds the level of that folder name from its description; true.
    bool BuildLevel(const char* name, bool full);
    // Settles the skin, loads the player's animations for it and makes its
    // body centred at pixel (x, y) with the skin's speed and damping.
    void PlacePlayer(float x, float y);

    // Level assets.
    // Sets loadingPicture for levelNumber; the caller destroys it.
    void LoadLoadingPicture();
    // Sets background from the level's folder.
    void LoadBackground();
    // Appends the tile of picture index + 1 at pixel (x, y).
    void AddTile(float x, float y, int index);
    // Draws every tile with the camera.
    void DrawTiles();
    // Sets the HUD's ammunition animation, death icon and timer icon.
    void LoadHud();
    // Loads and starts the level's music, looped.
    void PlayLevelMusic();

    // The level frame.
    // The input step of a normal frame: pause, shot, scroll, directions.
    void HandleInput();
    // Moves the camera toward the player past the margins.
    void FollowCamera();
    // Moves the camera in big steps until the player is inside the margins.
    void SnapCamera();
    // The pause page: choice, resume, back to the menu.
    void UpdatePause();
    // Pauses or resumes every clock the pause freezes.
    void PauseClocks();
    void ResumeClocks();
    // The camera value in whole pixels: truncated, 0 below 0, saturated above.
    static uint32_t CameraPixels(float camera);

    // The enemy list.
    // Reads "enemy/Enemies.txt" and spawns each chunk.
    void LoadEnemies();
    // Turns a chunk that has run into an entity at the end of the list, or skips it.
    void SpawnEnemy(CLuaScript* script, const char* chunkName);
    // The first entity whose body is named name exactly, or null.
    CEntity* FindEnemy(const char* name);
    // Removes the entity "Enemy<number>" and updates the rest once more.
    void RemoveEnemy(int number);
    // Removes dead entities, renumbers and updates the others.
    void UpdateEnemies();
    // Draws the entities of one draw layer.
    void DrawEnemyLayer(int layer);

    // Level bullets.
    // A new bullet centred at (x, y) metres flying at (vx, vy) m/s.
    void SpawnBullet(const char* type, float x, float y, float vx, float vy);
    // Takes the bullet at position out of the list and frees it.
    void RemoveBullet(int position);
    // Moves the bullets and handles their hits.
    void UpdateBullets();
    // Draws every level bullet.
    void DrawBullets();

    // The hunt along waypoints.
    // Makes the hunt target at the first waypoint when there are waypoints.
    void SpawnHuntTarget();
    // Moves the hunt target along the waypoints.
    void UpdateHunt();
    // Destroys and frees the hunt target.
    void DestroyHuntTarget();

    // Level render, effects and HUD.
    // Selects the shadow program and sets its five uniforms.
    void SetDarknessUniforms();
    // Places the playing effect entries on the screen.
    void UpdateEffects();
    // Draws the playing effect entries.
    void DrawEffects();
    // Draws the heads-up display.
    void DrawHud();

    bool fullBuild = false;          // the build under way is a full one
    bool waveEffect = false;         // drawn through the wave program (below 24)
    bool darkLevel = false;          // dark, lit by a lantern (12 to 17)
    int32_t lightOn = 0;             // nonzero switches the darkness off
    int32_t lanternRadius = 150;     // the player's light radius
    CTimer* levelClock = nullptr;    // the level's running time; owned
    CTimer* secondTimer = nullptr;   // the HUD's one-second tick; owned
    float cameraX = 0;               // level pixel at the view's top-left
    float cameraY = 0;
    SDL_Texture* bossBar = nullptr;  // owned; levels 11 and 29
    SDL_Texture* bossLife = nullptr;
    int32_t huntScale = 0;           // HUD pixels per metre of the hunt
    int32_t huntRemaining = 0;       // metres the hunt target still has to go
    SDL_Texture* huntBar = nullptr;  // owned; levels with waypoints
    SDL_Texture* huntPixel = nullptr;
    SDL_Texture* timerPicture = nullptr;  // owned
    int32_t shownSeconds = -1;       // the countdown as last shown; -1 for none
    int32_t timeLimit = 0;           // countdown in seconds; 0 for none
    char levelDir[256] = {};         // the level's folder with a trailing "/"
    int32_t levelNumber = 0;
    char levelName[24] = {};         // "level<n>"
    b2Vec2* waypoints = nullptr;     // waypointCount vectors in metres; owned
    int32_t waypointIndex = 0;
    int32_t waypointCount = 0;
    CEntity* huntTarget = nullptr;   // owned
    int32_t lanternIndex = -1;       // -1 none, -2 look up again, else a position
    int32_t coinTaken = 0;
    std::vector<BulletSlot> bullets; // shot by scripts
    std::vector<CEntity> enemies;    // the scripted entities
    std::vector<BackgroundTile> tiles;
    CAnimation* hudBullets = nullptr;     // owned
    CEntityRegistry* registry = nullptr;  // owned
    float timeStep = 1.0f / 60.0f;
    CPlayer* player = nullptr;       // owned, kept for every level
    FMOD::Sound* music = nullptr;    // owned
    int32_t levelWidth = 0;          // pixels
    int32_t levelHeight = 0;
    SDL_Texture* loadingPicture = nullptr;  // the caller's to destroy
    bool levelDone = false;
    int32_t pauseChoice = 0;         // 0 resume, 1 back to the menu
    SDL_Texture* background = nullptr;     // owned
    CFont* font = nullptr;           // owned, the HUD's digits
    SDL_Texture* deathIcon = nullptr;      // owned
    int32_t deaths = 0;              // since the level's last full build
    bool paused = false;
    SDL_Texture* resumePicture = nullptr;  // owned, the pause page
    SDL_Texture* menuPicture = nullptr;
    SDL_Texture* targetA = nullptr;  // render targets, 1280x720
    SDL_Texture* targetB = nullptr;
    float marginLeft = 0;            // camera margins in metres
    float marginRight = 0;
    float marginTop = 0;
    float marginBottom = 0;
};

// The one level screen, reached by the script API.
extern CLevelManager* g_levelManager;
