-- A hostile enemy: every frame it calls the script API with arguments of
-- every wrong kind, and leaves raising finalizers and metamethods behind.
coord_x = HOSTILE_X
coord_y = 20
enemy = "crab"
direction = "LEFT"
status = "IDLE"

api = {
  "Dump", "GetLife", "SetLife", "ApplyForcePlayer", "ApplyImpulsePlayer", "ApplyVelocityPlayer",
  "ZeroForce", "ApplyForce", "SetTrasform", "GetPlayerX", "GetPlayerY", "GetMyX", "GetMyY",
  "GetMyWidth", "GetMyHeight", "GetEnemyType", "Portal", "RayCast", "ShootBullet", "ShootBulletXY",
  "ApplyVelocity", "GetTicks", "StartTimer", "TimerOver", "SetStatus", "GetStatus", "SetGameOver",
  "PlayerDeath", "StopGame", "PlaySound", "GetPlayerDist", "GetPlayerSkin", "GetBulletCount",
  "GetCoinCount", "GetLevelTimer", "LoadEntity", "PlayEntityAnimation", "SetLight",
  "GetPlayerLight", "SetPlayerLight",
}

local function raise(what) return function() error(what) end end
local raising = {
  __index = raise("index"), __newindex = raise("newindex"), __tostring = raise("tostring"),
  __len = raise("len"), __call = raise("call"), __eq = raise("eq"), __lt = raise("lt"),
  __le = raise("le"), __concat = raise("concat"), __unm = raise("unm"), __add = raise("add"),
  __name = 42,
}
local NIL = {}
local values = {
  NIL, 0/0, 1/0, -1/0, math.maxinteger, math.mininteger, 1e308, -1e308, 2^63, -0.0, 5e-324,
  3.7, -1, 0, 1, 2, 18, 19, 2147483648, -2147483649, 100000,
  "", string.rep("\255", 1 << 20), "Player", "Enemy1", "Enemy11", "Enemy99999999999999999999",
  "12", "0x7fffffff", "1e400", "nan", "DEATH", "RAGE", "%s%s%n%n", "sfx/coin.ogg", "coin",
  "../../../etc/passwd", "\0hidden",
  {}, setmetatable({}, raising), print, coroutine.create(function() end), true, false,
}

calls, raised = 0, 0
step = 0   -- set by the program driving the test before every frame

function OnIdle()
  -- A finalizer that raises, and one that calls back into the API while
  -- its interpreter is being closed.
  setmetatable({}, {__gc = raise("gc")})
  setmetatable({}, {__gc = function() SetLife("Enemy1", 0) ShootBullet("coin", 1, 1) error("late") end})
  for c = 0, 39 do
    local s = step * 40 + c
    local fn = _ENV[api[s % #api + 1]]
    local n = (s // #api) % 6
    local args = {}
    for j = 1, n do
      local v = values[(s * 7 + j * 13 + s // 997) % #values + 1]
      if v ~= NIL then args[j] = v end
    end
    local ok = pcall(fn, table.unpack(args, 1, n))
    calls = calls + 1
    if not ok then raised = raised + 1 end
  end
  -- Globals the program reads, of the wrong kinds (or none at all).
  local v = values[step % #values + 1]
  rawset(_ENV, "direction", v ~= NIL and v or nil)
  status = "IDLE"
end

-- Whatever status the calls gave it, it goes back to its calls.
function OnHit() status = "IDLE" end
function OnRage() status = "IDLE" end

-- From here on, any global the program looks up and does not find raises,
-- and so does any global it sets that is not there yet.
setmetatable(_ENV, {__index = raise("strict read"), __newindex = raise("strict write")})
