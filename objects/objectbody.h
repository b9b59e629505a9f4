#pragma once
// What the objects built on a composite body (the worm, the enemies) do alike with their physics:
// take the body's collision chain into the physics body, and answer a contact of their chains.
#include "vector2.h"

class CCompositeBody;
class CGameObject;

// The physics body takes over the composite's collision chain, placed at the object; a root
// circle gives the object its radius.
void TakeCollisionChain(CGameObject& object, CCompositeBody& body);

// Tests the two objects' chains; on contact the bodies collide, the other object hears of it, and
// the contact point is handed back. False, with nothing done, when they do not touch.
bool RespondToContact(CGameObject& object, CGameObject& other, CVector2& point);
