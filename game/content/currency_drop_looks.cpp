/*
 * Builds the visible shape of a currency drop from a few primitive meshes. BuildDropLook picks the
 * parts by element, and Part hangs each one as a child with its own renderer, placed in the look's
 * local space. The paints are created on first use and then shared, so a change to one shows on
 * each drop that wears it. Existing children are not cleared: a second call on the same object
 * adds a second set.
 */
#include "game/content/currency_drop_looks.h"

#include <memory>

#include "engine/core/math/quaternion.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitive_meshes.h"

namespace game::content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

// One paint per look, shared by every drop, with a little glow so that it reads against any road.
engine::MaterialRef Paint(const char* name, Color color, float glow) {
    auto paint = std::make_shared<engine::Material>(name, color);
    // The glow scales the paint's own colour, so the hue stays: the coin's green channel of 0.78
    // at glow 0.35 emits 0.273.
    paint->SetColor(engine::Material::kEmissionColor, color * glow);
    return paint;
}

void Part(GameObject& parent, const char* name, std::shared_ptr<const engine::Mesh> mesh,
          const engine::MaterialRef& paint, Vec3 position, Vec3 euler) {
    GameObject& part = parent.CreateChild(name);
    part.transform().SetLocalPosition(position);
    part.transform().SetLocalRotation(engine::Quaternion::Euler(euler.x, euler.y, euler.z));
    auto& renderer = part.AddComponent<engine::MeshRenderer>();
    renderer.mesh = std::move(mesh);
    renderer.SetMaterial(0, paint);
    renderer.castShadows = false;
}

}  // namespace

void BuildDropLook(GameObject& look, CurrencyDropElement element) {
    // There is no default case: an element without a case of its own leaves the look empty.
    switch (element) {
        case CurrencyDropElement::Coin: {
            static const auto gold = Paint("DropCoin", Color(1.0f, 0.78f, 0.18f, 1.0f), 0.35f);
            static const auto rim = Paint("DropCoinRim", Color(0.85f, 0.6f, 0.1f, 1.0f), 0.2f);
            // On its edge: the cylinder's axis turned to lie along the drop's forward.
            Part(look, "Face", engine::CylinderMesh(0.45f, 0.12f, 20), gold, Vec3(0.0f, 0.5f, 0.0f),
                 Vec3(90.0f, 0.0f, 0.0f));
            // Shares the coin's centre but is 0.16 deep against the coin's 0.12, so it stands 0.02
            // proud of both faces and reads from front and back.
            Part(look, "Mark", engine::BoxMesh(Vec3(0.12f, 0.45f, 0.16f)), rim, Vec3(0.0f, 0.5f, 0.0f),
                 Vec3(0.0f));
            break;
        }
        case CurrencyDropElement::Diamond: {
            static const auto blue = Paint("DropDiamond", Color(0.35f, 0.8f, 1.0f, 1.0f), 0.45f);
            // Two boxes turned on their corners give the cut outline from every side.
            Part(look, "Crown", engine::BoxMesh(Vec3(0.5f)), blue, Vec3(0.0f, 0.6f, 0.0f),
                 Vec3(45.0f, 0.0f, 45.0f));
            Part(look, "Pavilion", engine::BoxMesh(Vec3(0.36f)), blue, Vec3(0.0f, 0.6f, 0.0f),
                 Vec3(0.0f, 45.0f, 45.0f));
            break;
        }
        case CurrencyDropElement::Dollar: {
            static const auto green = Paint("DropNote", Color(0.35f, 0.75f, 0.35f, 1.0f), 0.2f);
            static const auto band = Paint("DropNoteBand", Color(0.9f, 0.95f, 0.85f, 1.0f), 0.2f);
            Part(look, "Note", engine::BoxMesh(Vec3(0.9f, 0.04f, 0.45f)), green, Vec3(0.0f, 0.3f, 0.0f),
                 Vec3(0.0f, 0.0f, 12.0f));
            // Same centre and tilt as the note, but 0.02 larger in thickness and depth: it stands
            // 0.01 clear on each side, so the surfaces never coincide and flicker. Move or tilt
            // both together.
            Part(look, "Band", engine::BoxMesh(Vec3(0.14f, 0.06f, 0.47f)), band, Vec3(0.0f, 0.3f, 0.0f),
                 Vec3(0.0f, 0.0f, 12.0f));
            break;
        }
    }
}

}  // namespace game::content
