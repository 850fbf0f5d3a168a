#pragma once
// A fixture for the main scene: progress set up by writing save files and starting the game,
// then clicks on interface paths and reads of objects, files and events.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

#include "GameManager.h"
#include "harness/Harness.h"
#include "platform/input/InputDispatcher.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace menu_test {

using namespace platform;
using vf::testing::Harness;
using vf::testing::HarnessOptions;
namespace fs = std::filesystem;
using SaveData = GameManager::SaveData;


inline const std::string kMap = "Canvas/MapPanel/Scroll View/Viewport/Content/Map/";
inline const std::string kRows = "Canvas/RecordsPanel/Scroll View/Viewport/Content";

inline std::string Describe(const std::vector<CrashReport>& reports) {
    std::string s;
    for (const auto& r : reports) s += "\n  " + r.message;
    return s;
}

inline std::string StageId(int n) { return "Stage_" + std::to_string(n); }

// A campaign with a difficulty chosen, so that no dialog covers the main screen.
inline SaveData Campaign() {
    SaveData s;
    s.difficulty = 1;
    s.difficulty_selected = true;
    return s;
}

// A copy of the game's resources that a test may damage, with the game fixtures laid over it
// (a bare "Stage_1" scene to leave the main scene for).
class Resources : public vf::testing::GameResourceCopy {
public:
    Resources() : GameResourceCopy("menu") {}
    // Edits the main scene's data: f gets the canvas's children.
    template <class F>
    void EditMainScene(F&& f) const {
        Json scene = Json::parse(files::ReadAll(dir() / "scenes/Main.json").valueOr("{}"));
        for (auto& o : scene["objects"])
            if (o["name"] == "Canvas") f(o["children"]);
        std::ofstream(dir() / "scenes/Main.json", std::ios::trunc) << scene.dump();
    }
};

// The named child of a scene-data object list.
inline Json& Child(Json& list, const std::string& name) {
    for (auto& o : list)
        if (o["name"] == name) return o;
    throw std::runtime_error("no " + name + " in the scene data");
}

class MainScreen : public ::testing::Test {
protected:
    void Make(HarnessOptions o = {}) {
        if (res_) o.resourcesDir = res_->dir();
        h = std::make_unique<Harness>(o);
    }
    void SetUp() override { Make(); }
    void UseResources() {
        res_ = std::make_unique<Resources>();
        Make();
    }

    void WriteSave(const SaveData& s) { h->WriteFile("save.json", json::ToJson(s)); }
    void WriteRecord(int n, const SaveData& s) { h->WriteFile("cleared_" + std::to_string(n) + ".json", json::ToJson(s)); }
    void SetLanguage(const std::string& lang, const std::string& second) {
        h->prefs().SetString("langCode", lang);
        h->prefs().SetString("secondLangCode", second);
        ASSERT_TRUE(h->prefs().Save());
    }
    // Boots "Main" and runs its first frame, in which the start sequences run.
    void Start() {
        ASSERT_TRUE(h->Boot("Main")) << h->bootError();
        h->Step();
    }
    void Restart() {
        ASSERT_TRUE(h->Restart("Main")) << h->bootError();
        h->Step();
    }

    GameManager& gm() { return *GameManager::Instance; }
    SaveData& save() { return *gm().saveData; }
    std::optional<SaveData> SaveFile() {
        auto text = h->ReadFile("save.json");
        if (!text) return std::nullopt;
        auto parsed = json::FromJson<SaveData>(*text);
        return parsed ? std::optional<SaveData>(*parsed) : std::nullopt;
    }

    // A click that must land on its object, then time for the slide it may start.
    void Tap(const std::string& path) {
        ASSERT_TRUE(h->Click(path)) << path;
        h->StepSeconds(0.6f);
    }
    bool Active(const std::string& path) {
        Object* o = h->Find(path);
        return o && o->activeInHierarchy();
    }
    std::string TextOf(const std::string& path) {
        auto* t = h->Get<Text>(path);
        return t ? t->text : "<no text at " + path + ">";
    }
    std::string LabelOf(const std::string& path) {
        Object* o = h->Find(path);
        Text* t = o ? o->GetComponentInChildren<Text>(true) : nullptr;
        return t ? t->text : "<no label at " + path + ">";
    }
    bool Interactable(const std::string& path) {
        auto* b = h->Get<Button>(path);
        return b && b->interactable;
    }
    Vec2 PanelPosition(const std::string& path) { return h->Find(path)->transform().anchoredPosition; }
    // Interface sounds are short-lived objects of their own.
    int UISounds() {
        int n = 0;
        for (Object* o : h->engine().world().objects()) n += o->name == "UISound" && !o->isDestroying();
        return n;
    }
    std::string L(const std::string& key) { return gm().GetLocalizedText(key); }

    // Drags the open map, from a spot of bare map, until the stage sits well inside the view.
    void ShowStage(int n) {
        Rect view;
        ASSERT_TRUE(ScreenRectOf(h->engine(), *h->Find("Canvas/MapPanel/Scroll View/Viewport"), view));
        Object* scroll = h->Find("Canvas/MapPanel/Scroll View");
        for (int i = 0; i < 12; ++i) {
            auto c = h->ScreenCenterOf(kMap + StageId(n));
            ASSERT_TRUE(c);
            const Vec2 off = view.center() - *c;
            if (std::abs(off.x) < view.width / 3 && std::abs(off.y) < view.height / 3) return;
            const Vec2 move{std::clamp(off.x, -250.0f, 250.0f), std::clamp(off.y, -150.0f, 150.0f)};
            std::optional<Vec2> from;
            for (float fx : {0.5f, 0.3f, 0.7f, 0.2f, 0.8f})
                for (float fy : {0.5f, 0.3f, 0.7f})
                    if (Vec2 p{view.x + view.width * fx, view.y + view.height * fy};
                        !from && HitTest(h->engine(), p).object == scroll)
                        from = p;
            ASSERT_TRUE(from) << "no bare map to drag";
            h->Drag(*from, *from + move);
        }
        FAIL() << StageId(n) << " cannot be brought into view";
    }

    std::unique_ptr<Resources> res_;
    std::unique_ptr<Harness> h;
};

}  // namespace menu_test
