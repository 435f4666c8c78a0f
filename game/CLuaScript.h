#pragma once
#include <cstddef>
#include <cstdint>

struct lua_State;

// One scripted entity's own Lua interpreter with all standard libraries.
// Every global access runs inside a protected call, so a script's raising
// metamethods can never take the process down; an error reads as "unset".
class CLuaScript {
public:
    // A fresh interpreter (standard allocator and panic handler, all libraries).
    CLuaScript();
    // Closes the interpreter unless already closed.
    ~CLuaScript();
    CLuaScript(const CLuaScript&) = delete;
    CLuaScript& operator=(const CLuaScript&) = delete;

    // Loads a source or precompiled chunk under name (kept in chunkName) and
    // runs it without arguments; errors are ignored, the stack is emptied.
    void RunChunk(const char* data, size_t size, const char* name);
    // Protected call of the function pushed before argumentCount arguments,
    // no results; the stack is empty afterwards whatever the outcome.
    int Call(int argumentCount);
    // Calls the global function name, if any, with no argument, one text or
    // one float: the lookup, the pushes and the call all run protected, so a
    // raising metamethod or finalizer only ends the event. Stack left empty.
    void CallEvent(const char* name);
    void CallEvent(const char* name, const char* text);
    void CallEvent(const char* name, double number);
    // The global as text in a new buffer the caller releases with delete[];
    // a number in Lua's text form, anything else (or an error) the empty text.
    char* GetString(const char* name);
    // Passes the global's text, read as GetString reads it, to test (called
    // as test(const char*)) without copying it: the value stays held on the
    // interpreter's stack meanwhile, so test must not use the interpreter.
    // Returns test's answer.
    template <class Test>
    bool TestString(const char* name, const Test& test) {
        const char* text = HoldText(name, nullptr);
        const bool answer = test(text);
        ReleaseText();
        return answer;
    }
    // The global by Lua's integer conversion, low 32 bits; 0 when it does not convert.
    int32_t GetInt(const char* name);
    // The global by Lua's number conversion (numeric text counts); 0 otherwise.
    double GetNumber(const char* name);
    // The global status becomes the text, or nil for none.
    void SetStatus(const char* text);
    // The global becomes value as a Lua integer.
    void SetInt(const char* name, int32_t value);
    // Closes the interpreter once (closed is set first); state becomes null.
    void Close();
    // True while some interpreter is being closed: finalizers that run then
    // must not reach the game, whose entities may be half released.
    static bool Closing();

    lua_State* state = nullptr;
    bool closed = false;
    char chunkName[24] = {};

private:
    // Reads the global as text in a protected call and holds the result (the
    // text or nil) on the stack of a usable interpreter; returns the text, or
    // "" when it is unset, not text or the read failed. length gets its size.
    const char* HoldText(const char* name, size_t* length);
    // Drops what HoldText held.
    void ReleaseText();
};
