#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/io/Asset.h"
#include "platform/io/JsonFwd.h"

namespace platform {

// An object template ("Prefabs/..."): the data of one object tree, built on instantiation.
// The data is held by pointer so that passing templates around needs no JSON library.
struct Template : Asset {
    static constexpr std::string_view kExtensions[] = {".json"};
    Template();
    ~Template() override;
    const Json& data() const { return *data_; }
    Status LoadFrom();

private:
    std::unique_ptr<Json> data_;
};

}  // namespace platform
