#pragma once
#include <cstdint>

struct lua_State;
class b2Body;
class CEntity;
class CPlayer;

// The functions that enemy scripts call, registered as globals of each
// entity's interpreter by CEntity::RegisterApi, and the conventions they share.
// None raises a Lua error: unconvertible arguments read as 0 or as no text,
// and a call that finds no entity to act on does nothing (or gives 0, false).
namespace scriptapi {

// Argument conversions by position (1 is the first; beyond the last reads as nil).
// A number as a float: numbers and numeric texts, else 0; beyond float range ±inf.
float Number(lua_State* L, int position);
// A number cut toward zero to 32 bits from its double, saturating; NaN gives 0.
int32_t Truncated(lua_State* L, int position);
// A whole number (integer, whole float or text of one), else 0; the low 32 bits.
int32_t Whole(lua_State* L, int position);
// The same 32 bits read as an unsigned count.
uint32_t Unsigned(lua_State* L, int position);
// A string, or a number in Lua's text form; null (absent) for anything else.
const char* Text(lua_State* L, int position);

// Whether text begins with word; an absent text begins with nothing.
bool Prefix(const char* text, const char* word);

// The entity at position __INDEX__ of the level's enemy list, or null when
// __INDEX__ is not a whole number inside the list, the entity is being
// released, or an interpreter is closing.
CEntity* CurrentEnemy(lua_State* L);
// The enemy of that exact name (absent matches nothing), or null.
CEntity* EnemyNamed(const char* name);
// The level's player, or null while an interpreter is closing.
CPlayer* Player();

// Body operations; a null body or non-finite (or beyond 1e30) input does nothing.
// Force at the centre: dynamic bodies only, wakes the body.
void ApplyForce(b2Body* body, float fx, float fy);
// Velocity: not on static bodies; wakes only for a nonzero velocity.
void SetVelocity(b2Body* body, float vx, float vy);
// Puts the body at (x, y) with angle 0, keeping its velocity.
void Move(b2Body* body, float x, float y);
// Facing from signs: "LEFT" for x below 0 else "RIGHT", then "UP" for y below 0 else "DOWN".
void FaceFromSigns(CEntity* entity, float x, float y);

// The forty functions, in registration order (GetMyWidth and GetMyHeight
// are bound to GetMyX and GetMyY).
int Dump(lua_State* L);
int GetLife(lua_State* L);
int SetLife(lua_State* L);
int ApplyForcePlayer(lua_State* L);
int ApplyImpulsePlayer(lua_State* L);
int ApplyVelocityPlayer(lua_State* L);
int ZeroForce(lua_State* L);
int ApplyForce(lua_State* L);
int SetTrasform(lua_State* L);
int GetPlayerX(lua_State* L);
int GetPlayerY(lua_State* L);
int GetMyX(lua_State* L);
int GetMyY(lua_State* L);
int GetEnemyType(lua_State* L);
int Portal(lua_State* L);
int RayCast(lua_State* L);
int ShootBullet(lua_State* L);
int ShootBulletXY(lua_State* L);
int ApplyVelocity(lua_State* L);
int GetTicks(lua_State* L);
int StartTimer(lua_State* L);
int TimerOver(lua_State* L);
int SetStatus(lua_State* L);
int GetStatus(lua_State* L);
int SetGameOver(lua_State* L);
int PlayerDeath(lua_State* L);
int StopGame(lua_State* L);
int PlaySound(lua_State* L);
int GetPlayerDist(lua_State* L);
int GetPlayerSkin(lua_State* L);
int GetBulletCount(lua_State* L);
int GetCoinCount(lua_State* L);
int GetLevelTimer(lua_State* L);
int LoadEntity(lua_State* L);
int PlayEntityAnimation(lua_State* L);
int SetLight(lua_State* L);
int GetPlayerLight(lua_State* L);
int SetPlayerLight(lua_State* L);

// One registered global: its name and function.
struct Binding {
    const char* name;
    int (*function)(lua_State*);
};
// The forty bindings in registration order.
extern const Binding kBindings[40];

}  // namespace scriptapi
