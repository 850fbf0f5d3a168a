#pragma once
#include <array>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Sprite.h"

namespace platform {

// Ids of per-object shader properties, looked up once from their names.
struct Shader {
    static int PropertyToID(std::string_view name);
};

// A small fixed block of float properties; copying it never allocates.
class MaterialPropertyBlock {
public:
    void SetFloat(int id, float value);
    float GetFloat(int id, float fallback = 0) const;
    bool isEmpty() const { return count_ == 0; }
    void Clear() { count_ = 0; }

private:
    static constexpr int kMax = 8;
    std::array<int, kMax> ids_{};
    std::array<float, kMax> values_{};
    int count_ = 0;
};

class SpriteRenderer : public Component {
public:
    const Sprite* sprite = nullptr;
    Color color;
    bool flipX = false;
    int sortingOrder = 0;

    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
    void SetPropertyBlock(const MaterialPropertyBlock& in) { block_ = in; }
    const MaterialPropertyBlock& propertyBlock() const { return block_; }

private:
    MaterialPropertyBlock block_;
};

}  // namespace platform
