/*
 * Turns Box2D's contact callbacks into flags, kinds and names that game code polls later, as
 * CEntity::Update does with its own body's record. A record describes one contact at a time, so
 * the latest to begin overwrites what an earlier one wrote.
 */
#include "game/CCollisionCallback.h"

#include <cstring>
#include <initializer_list>

#include "game/ContactInfo.h"
#include "game/CopyText.h"

void CCollisionCallback::BeginContact(b2Contact* contact) {
    ContactInfo* a = ContactInfo::Of(contact->GetFixtureA()->GetBody());
    ContactInfo* b = ContactInfo::Of(contact->GetFixtureB()->GetBody());
    // Every body of the game carries a record; a body without one has
    // nothing to tell and nowhere to write.
    if (!a || !b) return;
    a->touching = true;
    b->touching = true;
    a->otherKind = b->kind;
    b->otherKind = a->kind;
    CopyText(a->otherName, b->name);
    CopyText(b->otherName, a->name);
}

void CCollisionCallback::EndContact(b2Contact* contact) {
    for (ContactInfo* info : {ContactInfo::Of(contact->GetFixtureA()->GetBody()),
                              ContactInfo::Of(contact->GetFixtureB()->GetBody())}) {
        // Each record is tested alone, so a body without one does not keep the other from being
        // cleared.
        if (!info) continue;
        info->touching = false;
        info->otherKind = 0;
        std::memset(info->otherName, 0, sizeof info->otherName);
    }
}

void CCollisionCallback::PreSolve(b2Contact*, const b2Manifold*) {}

void CCollisionCallback::PostSolve(b2Contact*, const b2ContactImpulse*) {}
