/*
 * Creates contact records, hangs them on Box2D bodies through the user-data pointer, and frees
 * each one together with its body.
 */
#include "game/ContactInfo.h"

#include <box2d/box2d.h>

#include "game/CopyText.h"

ContactInfo* ContactInfo::Make(const char* text, int32_t kind) {
    ContactInfo* info = new ContactInfo();
    CopyText(info->name, text);
    info->kind = kind;
    return info;
}

ContactInfo* ContactInfo::Of(b2Body* body) {
    if (!body) return nullptr;
    return reinterpret_cast<ContactInfo*>(body->GetUserData().pointer);
}

void ContactInfo::Attach(b2Body* body, ContactInfo* info) {
    if (body) body->GetUserData().pointer = reinterpret_cast<uintptr_t>(info);
}

void ContactInfo::DestroyBody(b2Body* body) {
    if (!body) return;
    // Fetched first, because the user data goes away with the body.
    ContactInfo* info = Of(body);
    body->GetWorld()->DestroyBody(body);
    delete info;
}
