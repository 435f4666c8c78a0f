// Registration of the script API in an entity's interpreter, the calling
// conventions that every function shares, and the functions that only read
// or set the calling entity's own fields.
#include <box2d/box2d.h>
#include <lua.hpp>

#include <cmath>

#include "game/BeginsWith.h"
#include "game/CEntity.h"
#include "game/CEntityRegistry.h"
#include "game/CLevelManager.h"
#include "game/CLuaScript.h"
#include "game/CPlayer.h"
#include "game/Truncate.h"
#include "script/ScriptApi.h"

namespace scriptapi {

// RegisterAll walks this table and stores each function under its name in the entity's globals.
// The bound must equal the number of rows: a spare row would hold a null name, which becomes a nil
// key, and the raw store then raises an error before __INDEX__ is written. ApplyForce has two
// overloads here, and the function pointer type of the row picks the one taking a lua_State.
const Binding kBindings[40] = {
    {"Dump", Dump},
    {"GetLife", GetLife},
    {"SetLife", SetLife},
    {"ApplyForcePlayer", ApplyForcePlayer},
    {"ApplyImpulsePlayer", ApplyImpulsePlayer},
    {"ApplyVelocityPlayer", ApplyVelocityPlayer},
    {"ZeroForce", ZeroForce},
    {"ApplyForce", ApplyForce},
    {"SetTrasform", SetTrasform},
    {"GetPlayerX", GetPlayerX},
    {"GetPlayerY", GetPlayerY},
    {"GetMyX", GetMyX},
    {"GetMyY", GetMyY},
    {"GetMyWidth", GetMyX},
    {"GetMyHeight", GetMyY},
    {"GetEnemyType", GetEnemyType},
    {"Portal", Portal},
    {"RayCast", RayCast},
    {"ShootBullet", ShootBullet},
    {"ShootBulletXY", ShootBulletXY},
    {"ApplyVelocity", ApplyVelocity},
    {"GetTicks", GetTicks},
    {"StartTimer", StartTimer},
    {"TimerOver", TimerOver},
    {"SetStatus", SetStatus},
    {"GetStatus", GetStatus},
    {"SetGameOver", SetGameOver},
    {"PlayerDeath", PlayerDeath},
    {"StopGame", StopGame},
    {"PlaySound", PlaySound},
    {"GetPlayerDist", GetPlayerDist},
    {"GetPlayerSkin", GetPlayerSkin},
    {"GetBulletCount", GetBulletCount},
    {"GetCoinCount", GetCoinCount},
    {"GetLevelTimer", GetLevelTimer},
    {"LoadEntity", LoadEntity},
    {"PlayEntityAnimation", PlayEntityAnimation},
    {"SetLight", SetLight},
    {"GetPlayerLight", GetPlayerLight},
    {"SetPlayerLight", SetPlayerLight},
};

float Number(lua_State* L, int position) {
    // Past the float range the value is an infinity, never undefined.
    return ToFloat(lua_tonumberx(L, position, nullptr));
}

// Cut from the script's own number: through a float first, 0.99999999 would
// round up to 1 and 16777217 down to 16777216.
int32_t Truncated(lua_State* L, int position) { return TruncInt32(lua_tonumberx(L, position, nullptr)); }

// Keeps the low 32 bits of the script's integer, so 4294967297 reads as 1 and -1 stays -1. A value
// with a fraction, such as 2.5, or one that is no number reads as 0.
int32_t Whole(lua_State* L, int position) {
    const lua_Integer v = lua_tointegerx(L, position, nullptr);
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<lua_Unsigned>(v)));
}

// The same bits without a sign: -1 reads as 4294967295.
uint32_t Unsigned(lua_State* L, int position) { return static_cast<uint32_t>(Whole(L, position)); }

// A number argument is turned into text in its own stack slot. The pointer belongs to Lua and
// holds only while that argument stays on the stack. A missing argument, nil, a boolean or a table
// gives null.
const char* Text(lua_State* L, int position) {
    const int type = lua_type(L, position);
    if (type != LUA_TSTRING && type != LUA_TNUMBER) return nullptr;
    return lua_tolstring(L, position, nullptr);
}

bool Prefix(const char* text, const char* word) { return BeginsWith(text, word); }

// Finds the calling entity through the __INDEX__ global that RegisterAll stored in this
// interpreter. The result points into the level's enemies vector, so it must not be kept across
// anything that adds or removes enemies.
CEntity* CurrentEnemy(lua_State* L) {
    if (CLuaScript::Closing() || !g_levelManager) return nullptr;
    // Read raw: the script's own metamethods on its globals play no part.
    // The debug library lets a script replace the globals table itself.
    if (lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS) != LUA_TTABLE) {
        lua_pop(L, 1);
        return nullptr;
    }
    lua_pushliteral(L, "__INDEX__");
    lua_rawget(L, -2);
    int isInteger = 0;
    const lua_Integer index = lua_tointegerx(L, -1, &isInteger);
    // Drops the value and the globals table together, leaving the stack as the caller had it.
    lua_pop(L, 2);
    std::vector<CEntity>& enemies = g_levelManager->enemies;
    // A script can overwrite __INDEX__, so the value is checked before it is used: with 3 enemies,
    // 0 to 2 pass, while 3, -1, nil and 1.5 give null.
    if (!isInteger || index < 0 || index >= static_cast<lua_Integer>(enemies.size())) return nullptr;
    CEntity& entity = enemies[static_cast<size_t>(index)];
    if (!entity.script || entity.script->closed) return nullptr;
    return &entity;
}

CEntity* EnemyNamed(const char* name) {
    if (CLuaScript::Closing() || !g_levelManager || !name) return nullptr;
    return g_levelManager->FindEnemy(name);
}

// Null is an ordinary answer here, both while an interpreter closes and before a level exists, so
// callers test it.
CPlayer* Player() {
    if (CLuaScript::Closing() || !g_levelManager) return nullptr;
    return g_levelManager->player;
}

namespace {

// Beyond this a value is no position, velocity or force the world can carry.
constexpr float kBodyLimit = 1e30f;

// Number can hand over an infinity for a huge script value, and a script can compute a NaN. Both
// are refused here, before they reach a body.
bool Sane(float a, float b) {
    return std::isfinite(a) && std::isfinite(b) && std::fabs(a) <= kBodyLimit &&
           std::fabs(b) <= kBodyLimit;
}

}  // namespace

// The force acts at the centre of mass, so it adds no spin, and the true argument wakes a sleeping
// body. Box2D gathers forces until the next world step.
void ApplyForce(b2Body* body, float fx, float fy) {
    if (!body || !Sane(fx, fy) || body->GetType() != b2_dynamicBody) return;
    body->ApplyForceToCenter(b2Vec2(fx, fy), true);
}

// Kinematic bodies are let through as well as dynamic ones, since they move by their velocity; a
// static body does not.
void SetVelocity(b2Body* body, float vx, float vy) {
    if (!body || !Sane(vx, vy) || body->GetType() == b2_staticBody) return;
    body->SetLinearVelocity(b2Vec2(vx, vy));
}

// Works on a body of any type. The angle is set to 0, so an earlier rotation is lost, while the
// velocity stays as it was.
void Move(b2Body* body, float x, float y) {
    if (!body || !Sane(x, y)) return;
    body->SetTransform(b2Vec2(x, y), 0.0f);
}

// Makes two calls, the horizontal one first. Zero counts as positive: (-3, 0) sets LEFT and then
// DOWN.
void FaceFromSigns(CEntity* entity, float x, float y) {
    if (!entity) return;
    entity->SetDirection(x < 0 ? "LEFT" : "RIGHT");
    entity->SetDirection(y < 0 ? "UP" : "DOWN");
}

// A result of 0 can mean either no life left or no calling enemy.
int GetLife(lua_State* L) {
    const CEntity* e = CurrentEnemy(L);
    lua_pushnumber(L, e ? e->life : 0);
    return 1;
}

int SetLife(lua_State* L) {
    const int32_t n = Whole(L, 1);
    if (CEntity* e = CurrentEnemy(L)) e->life = n;
    return 0;
}

// Clears the linear velocity. Forces already gathered for the next step stay, and so does the
// facing.
int ZeroForce(lua_State* L) {
    if (CEntity* e = CurrentEnemy(L)) SetVelocity(e->body, 0, 0);
    return 0;
}

int ApplyForce(lua_State* L) {
    const float fx = Number(L, 1);
    const float fy = Number(L, 2);
    if (CEntity* e = CurrentEnemy(L)) {
        // Overload resolution picks the body version here. The facing below is updated even when
        // that call refuses the force or the body is null.
        ApplyForce(e->body, fx, fy);
        FaceFromSigns(e, fx, fy);
    }
    return 0;
}

int SetTrasform(lua_State* L) {
    const float x = Number(L, 1);
    const float y = Number(L, 2);
    if (CEntity* e = CurrentEnemy(L)) {
        Move(e->body, x, y);
        FaceFromSigns(e, x, y);
    }
    return 0;
}

// The components are cut to whole numbers before use, so -0.5 becomes 0: the entity does not move
// on that axis and the sign test sees no negative value.
int ApplyVelocity(lua_State* L) {
    const float vx = static_cast<float>(Truncated(L, 1));
    const float vy = static_cast<float>(Truncated(L, 2));
    if (CEntity* e = CurrentEnemy(L)) {
        SetVelocity(e->body, vx, vy);
        FaceFromSigns(e, vx, vy);
    }
    return 0;
}

namespace {

// x or y of a body, 0 without one.
int PushPosition(lua_State* L, const b2Body* body, bool y) {
    lua_pushnumber(L, body ? (y ? body->GetPosition().y : body->GetPosition().x) : 0.0f);
    return 1;
}

}  // namespace

int GetPlayerX(lua_State* L) {
    const CPlayer* p = Player();
    return PushPosition(L, p ? p->body : nullptr, false);
}

int GetPlayerY(lua_State* L) {
    const CPlayer* p = Player();
    return PushPosition(L, p ? p->body : nullptr, true);
}

int GetMyX(lua_State* L) {
    const CEntity* e = CurrentEnemy(L);
    return PushPosition(L, e ? e->body : nullptr, false);
}

int GetMyY(lua_State* L) {
    const CEntity* e = CurrentEnemy(L);
    return PushPosition(L, e ? e->body : nullptr, true);
}

int LoadEntity(lua_State* L) {
    const char* name = Text(L, 1);
    // Stays -1 when the argument is no text, the registry is absent or an interpreter is closing.
    // A script passes the returned index on to PlayEntityAnimation.
    int32_t index = -1;
    if (!CLuaScript::Closing() && g_levelManager && g_levelManager->registry && name)
        index = g_levelManager->registry->FindOrLoad(name);
    lua_pushinteger(L, index);
    return 1;
}

}  // namespace scriptapi

namespace {

// Runs protected, writing raw: a script's own metamethods on its globals
// (a strict mode refusing new names, say) neither block nor see the API.
int RegisterAll(lua_State* L) {
    // The argument points at a local variable of RegisterApi, which outlives this call because
    // lua_pcall returns first.
    const lua_Integer index = static_cast<lua_Integer>(*static_cast<int32_t*>(lua_touserdata(L, 1)));
    if (lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS) != LUA_TTABLE) return 0;
    for (const scriptapi::Binding& binding : scriptapi::kBindings) {
        lua_pushstring(L, binding.name);
        lua_pushcfunction(L, binding.function);
        // The name and the function lie above the globals table, which is therefore at -3; the
        // store pops both and leaves the table on top for the next round.
        lua_rawset(L, -3);
    }
    // CurrentEnemy depends on this entry. It is written last, so an error during the loop leaves
    // the interpreter without it and CurrentEnemy then finds no entity.
    lua_pushliteral(L, "__INDEX__");
    lua_pushinteger(L, index);
    lua_rawset(L, -3);
    return 0;
}

}  // namespace

// Copies the entity's index into its interpreter. A later change of index does not reach the
// script until this runs again.
void CEntity::RegisterApi() {
    if (!script || !script->state || script->closed) return;
    lua_State* L = script->state;
    const int top = lua_gettop(L);
    int32_t position = index;
    lua_pushcfunction(L, RegisterAll);
    lua_pushlightuserdata(L, &position);
    // An error raised while registering, such as a lack of memory, is caught here and not
    // reported. The settop below removes its message from the stack.
    lua_pcall(L, 1, 0, 0);
    lua_settop(L, top);
}
