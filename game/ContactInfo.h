#pragma once
#include <cstdint>

class b2Body;

// The user data of every body in the world: the body's own name and contact
// kind, and what the contact listener saw of the last contact that began.
// Freed with delete by whoever destroys the body, after the body.
struct ContactInfo {
    static constexpr int32_t kNormal = 0;
    static constexpr int32_t kDeadly = 1;
    static constexpr int32_t kFrozen = 2;

    char name[24] = {};        // "Player", "Enemy<n>", "Object<n>", "Target", a bullet type
    bool touching = false;     // a contact began since the owner last looked
    char otherName[24] = {};   // the other body's name at the last begin; empty after an end
    int32_t kind = kNormal;    // this body's kind
    int32_t otherKind = 0;     // the other body's kind at the last begin; 0 after an end

    // A new untouched record named text (at most 23 characters kept).
    static ContactInfo* Make(const char* text, int32_t kind = kNormal);
    // The record hung on a body as its user data; null for none or no body.
    static ContactInfo* Of(b2Body* body);
    // Hangs the record on the body as its user data.
    static void Attach(b2Body* body, ContactInfo* info);
    // Destroys the body in its world, then frees its record, in that order
    // (the world reports the end of its contacts into the record meanwhile).
    static void DestroyBody(b2Body* body);
};
