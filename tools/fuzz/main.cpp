// Fuzz driver for the game's readers. For each kind of file the game reads (save, records,
// preferences, character table, a language, the main scene, and the battle's: stage scenes,
// the battle screen, unit and effect templates, animation controllers and clips, and the two
// logs it appends to) it mutates a valid file — truncation, byte flips, invalid UTF-8,
// byte-order marks, type swaps, deep nesting, huge numbers, large files, links, folders and
// pipes in place of files, and semantic changes: huge, negative and top-of-range numbers,
// sizes, counts and coordinates, objects listed many times — and runs the headless game on it
// in a child process, as the game starts; it opens the records screen, fights a stage for the
// battle's files (deploys a few units, advances, runs to the result or a frame limit), then
// lists the records and saves as a new campaign does. It then checks what the game promises: no crash (sanitizer findings
// included), no run over the time limit, nothing the player earned lost, the reports valid
// JSON lines, the damage reported, the exit status right. A second start on the same folder
// shows that the first run left it in good order.
//
//   vf-fuzz [--cases N] [--seed S] [--jobs J] [--kinds save,records,prefs,characters,language,scene,
//            stage,battlescreen,unit,effect,animation,logs] [--fight-frames F]
//           [--timeout SECONDS] [--resources DIR] [--work DIR] [--only KIND:INDEX] [--keep] [--verbose]
//
// Every case is reproducible from the seed, the kind and its index (--only save:17).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "CombatManager.h"
#include "GameManager.h"
#include "GridManager.h"
#include "platform/EntryPoints.h"
#include "platform/backend/App.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"

namespace fs = std::filesystem;
using platform::Json;
using SaveData = GameManager::SaveData;
using Clock = std::chrono::steady_clock;

// Sanitizer findings end the child with codes of their own, told apart from the game's 1.
extern "C" const char* __asan_default_options() { return "exitcode=86:detect_leaks=0"; }
extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1:exitcode=87"; }

namespace {

// ---------------------------------------------------------------- kinds of file

enum class Kind { Save, Records, Prefs, Characters, Language, Scene, Stage, BattleScreen, UnitTemplate, Effect, Animation, Logs };
constexpr Kind kAllKinds[] = {Kind::Save,  Kind::Records,      Kind::Prefs,        Kind::Characters,
                              Kind::Language, Kind::Scene,     Kind::Stage,        Kind::BattleScreen,
                              Kind::UnitTemplate, Kind::Effect, Kind::Animation,   Kind::Logs};

const char* KindName(Kind k) {
    switch (k) {
        case Kind::Save: return "save";
        case Kind::Records: return "records";
        case Kind::Prefs: return "prefs";
        case Kind::Characters: return "characters";
        case Kind::Language: return "language";
        case Kind::Scene: return "scene";
        case Kind::Stage: return "stage";
        case Kind::BattleScreen: return "battlescreen";
        case Kind::UnitTemplate: return "unit";
        case Kind::Effect: return "effect";
        case Kind::Animation: return "animation";
        case Kind::Logs: return "logs";
    }
    return "?";
}

bool InData(Kind k) { return k == Kind::Save || k == Kind::Records || k == Kind::Prefs || k == Kind::Logs; }
// The kinds whose case fights a stage rather than only starting the game.
bool Fights(Kind k) { return k >= Kind::Stage; }

// The files of each kind, relative to the data folder or the resource folder; a case takes
// one by its index.
const std::vector<std::string>& TargetNames(Kind k) {
    static const std::map<Kind, std::vector<std::string>> names = {
        {Kind::Save, {"save.json"}},
        {Kind::Records, {"cleared_2.json"}},
        {Kind::Prefs, {"prefs.json"}},
        {Kind::Characters, {"characters.json"}},
        {Kind::Language, {"Languages/eng.json"}},
        {Kind::Scene, {"scenes/Main.json"}},
        {Kind::Stage, {"scenes/Stage_1.json", "scenes/Stage_2.json", "scenes/Stage_7.json", "scenes/Stage_11.json",
                       "scenes/Stage_21.json"}},
        {Kind::BattleScreen, {"Prefabs/BattleScreen.json"}},
        {Kind::UnitTemplate, {"Prefabs/robot_purple_club_prefab.json", "Prefabs/robot_purple_rifle_prefab.json",
                              "Prefabs/tank_purple_prefab.json", "Prefabs/tank_sky_prefab.json",
                              "Prefabs/rhino_small_prefab.json"}},
        {Kind::Effect, {"Prefabs/bullet_prefab.json", "Prefabs/potan_prefab.json"}},
        {Kind::Animation, {"Animations/robot_purple_rifle.json", "Animations/tank_purple.json",
                           "Animations/rhino_small.json", "Animations/bullet_hit.json", "Animations/explosion.json",
                           "Animations/Clips/robot_purple_rifle_attack.json", "Animations/Clips/tank_purple_attack.json",
                           "Animations/Clips/rhino_small_attack.json", "Animations/Clips/bullet_hit.json",
                           "Animations/Clips/explosion.json"}},
        {Kind::Logs, {"crash-reports.jsonl", "analytics.jsonl"}},
    };
    return names.at(k);
}
std::string TargetName(Kind k, int index) {
    const auto& n = TargetNames(k);
    return n[size_t(index) % n.size()];
}

// The stage a fighting case plays: the mutated one, or the first.
std::string StageOf(Kind k, int index) {
    if (k != Kind::Stage) return "Stage_1";
    std::string name = fs::path(TargetName(k, index)).stem().string();
    return name;
}

// What a report about the file contains.
std::string ReportMark(Kind k) {
    switch (k) {
        case Kind::Save: return "save.json";
        case Kind::Records: return "cleared_2.json";
        case Kind::Prefs: return "prefs.json";
        case Kind::Characters: return "character table";
        case Kind::Language: return "Languages/eng";
        case Kind::Scene: return "Main";
        default: return "";
    }
}

// Logs: two whole lines, as a game left them.
const std::string kCrashLogText =
    "{\"time\":0.0,\"fatal\":false,\"message\":\"earlier report\"}\n{\"time\":1.5,\"fatal\":false,\"message\":\"another\"}\n";
const std::string kAnalyticsText = "{\"event\":\"Stage_1_Start\",\"params\":{}}\n{\"event\":\"Upgrade\",\"params\":{}}\n";

// The save a fight starts from: every balance, total and counter at the top of its range,
// where a battle's additions would overflow unless they saturate.
SaveData BattleSave() {
    SaveData d;
    constexpr int32_t kTop = 2147483647;
    d.violetCrystal = d.skyCrystal = kTop;
    d.spent_violetCrystal = d.spent_skyCrystal = kTop;
    d.deployed_robot_purple_club = d.deployed_robot_purple_rifle = d.deployed_tank_purple = kTop;
    d.lost_robot_purple_club = d.lost_robot_purple_rifle = d.lost_tank_purple = kTop;
    d.kills_robot_purple_club = d.kills_robot_purple_rifle = d.kills_tank_purple = kTop;
    d.clearedStages = {"Stage_1", "Stage_2"};
    d.difficulty = 2;
    d.difficulty_selected = true;
    return d;
}

SaveData BaselineSave(int violet) {
    SaveData d;
    d.violetCrystal = violet;
    d.skyCrystal = 17;
    d.clearedStages = {"Stage_1", "Stage_2"};
    d.upgrade_att = 2;
    d.difficulty = 1;
    d.difficulty_selected = true;
    d.kills_tank_sky = 9;
    d.cleared = "2025-01-31";
    return d;
}

const std::string kPrefsText = R"({"langCode": "eng", "secondLangCode": "spa", "sound": 1})";

std::string WriteText(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
    return bytes;
}

// ---------------------------------------------------------------- identity of what is under a name

struct Identity {
    std::string kind = "nothing";
    uint64_t dev = 0, ino = 0, size = 0;
    int64_t mtime = 0;
    uint64_t hash = 0;
    std::string link;
    bool operator==(const Identity&) const = default;
};

uint64_t Fnv(uint64_t h, const char* p, size_t n) {
    for (size_t i = 0; i < n; ++i) h = (h ^ uint8_t(p[i])) * 1099511628211ull;
    return h;
}

Identity IdentityOf(const fs::path& p) {
    Identity id;
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) return id;
    id.dev = st.st_dev;
    id.ino = st.st_ino;
    id.size = uint64_t(st.st_size);
    id.mtime = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    if (S_ISLNK(st.st_mode)) {
        id.kind = "link";
        std::error_code ec;
        id.link = fs::read_symlink(p, ec).string();
    } else if (S_ISDIR(st.st_mode)) {
        id.kind = "folder";
    } else if (S_ISFIFO(st.st_mode)) {
        id.kind = "pipe";
    } else if (S_ISREG(st.st_mode)) {
        id.kind = "file";
        // Sparse giants are told by size and the first and last megabyte.
        int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            std::vector<char> buf(1 << 20);
            uint64_t h = 1469598103934665603ull;
            auto hashAt = [&](uint64_t off, uint64_t n) {
                while (n > 0) {
                    ssize_t got = ::pread(fd, buf.data(), size_t(std::min<uint64_t>(n, buf.size())), off_t(off));
                    if (got <= 0) break;
                    h = Fnv(h, buf.data(), size_t(got));
                    off += uint64_t(got);
                    n -= uint64_t(got);
                }
            };
            if (id.size <= (64u << 20)) {
                hashAt(0, id.size);
            } else {
                hashAt(0, 1 << 20);
                hashAt(id.size - (1 << 20), 1 << 20);
            }
            ::close(fd);
            id.hash = h;
        }
    } else {
        id.kind = "other";
    }
    return id;
}

std::string Describe(const Identity& id) {
    return id.kind + " ino " + std::to_string(id.ino) + " size " + std::to_string(id.size) +
           (id.link.empty() ? "" : " -> " + id.link);
}

// ---------------------------------------------------------------- mutations

enum class Mutation { Truncate, ByteFlips, InvalidUtf8, Bom, TypeSwap, DeepNesting, HugeNumber, LargeFile, InPlace, Combo,
                      Semantic, Repeated };
constexpr Mutation kAllMutations[] = {Mutation::Truncate,   Mutation::ByteFlips,   Mutation::InvalidUtf8, Mutation::Bom,
                                      Mutation::TypeSwap,   Mutation::DeepNesting, Mutation::HugeNumber,  Mutation::LargeFile,
                                      Mutation::InPlace,    Mutation::Combo,       Mutation::Semantic,    Mutation::Semantic,
                                      Mutation::Semantic,   Mutation::Repeated};

const char* MutationName(Mutation m) {
    switch (m) {
        case Mutation::Truncate: return "truncation";
        case Mutation::ByteFlips: return "byte flips";
        case Mutation::InvalidUtf8: return "invalid UTF-8";
        case Mutation::Bom: return "byte-order mark";
        case Mutation::TypeSwap: return "type swap";
        case Mutation::DeepNesting: return "deep nesting";
        case Mutation::HugeNumber: return "huge number";
        case Mutation::LargeFile: return "large file";
        case Mutation::InPlace: return "in place of the file";
        case Mutation::Combo: return "type swap + byte flips";
        case Mutation::Semantic: return "semantic number";
        case Mutation::Repeated: return "repeated entries";
    }
    return "?";
}

const char* const kPlaceholder = "\x01placeholder\x01";

// Visits every value of the document with its pointer, parents before children.
template <class F>
void Walk(const Json& doc, F visit) {
    std::vector<std::pair<Json::json_pointer, const Json*>> stack{{Json::json_pointer(), &doc}};
    while (!stack.empty()) {
        auto [ptr, v] = stack.back();
        stack.pop_back();
        visit(ptr, *v);
        if (v->is_object())
            for (auto it = v->begin(); it != v->end(); ++it) stack.push_back({ptr / it.key(), &*it});
        else if (v->is_array())
            for (size_t i = 0; i < v->size(); ++i) stack.push_back({ptr / i, &(*v)[i]});
    }
}

// Replaces one random value of the document with a placeholder string and returns the text
// with that placeholder's quoted form, ready for a textual replacement of any size; `old`
// gets the value it replaced.
std::string WithPlaceholder(const Json& doc, std::mt19937_64& rng, bool numbersOnly, bool pretty, Json* old = nullptr) {
    std::vector<Json::json_pointer> nodes;
    Walk(doc, [&](const Json::json_pointer& ptr, const Json& v) {
        if (!ptr.empty() && (!numbersOnly || v.is_number())) nodes.push_back(ptr);
    });
    Json copy = doc;
    if (nodes.empty()) {
        copy["x"] = kPlaceholder;
    } else {
        auto& node = copy[nodes[rng() % nodes.size()]];
        if (old) *old = node;
        node = kPlaceholder;
    }
    return copy.dump(pretty ? 4 : -1);
}

std::string ReplacePlaceholder(std::string text, const std::string& with) {
    const std::string quoted = Json(kPlaceholder).dump();
    size_t at = text.find(quoted);
    if (at != std::string::npos) text.replace(at, quoted.size(), with);
    return text;
}

std::string RandomValueText(std::mt19937_64& rng, const Json& old) {
    const std::string choices[] = {"\"1\"", "1", "-7", "2.5", "true", "null", "[]", "{}", "[1, \"a\"]", "{\"a\": 1}", "\"\""};
    for (;;) {
        std::string t = choices[rng() % std::size(choices)];
        Json j = Json::parse(t);
        if (j.type() != old.type()) return t;
    }
}

struct Planted {
    std::string mutation;                  // the class of mutation
    std::string what;                      // how it was made, for the log
    std::optional<std::string> bytes;      // the content, when it is an ordinary file
};

// Makes the mutated file at `target` from the valid `seed`. `dataDir` and `outside` give
// links something to lead to.
// Numbers that parse and fit the field's type but no content has: huge, negative and
// top-of-range sizes, counts and coordinates; infinities in single precision.
const char* const kSemanticNumbers[] = {"100000", "3000", "65", "-1", "-100000", "0", "1e30", "-1e30", "3.4e38",
                                        "-3.4e38", "1e39", "2147483647", "-2147483648", "4294967295",
                                        "18446744073709551615", "1e-45", "0.0001", "1e4"};

// Every number of the document (or, now and then, every member of an array of numbers: a
// position or size) becomes a value of kSemanticNumbers.
std::string SemanticMutation(const Json& doc, std::mt19937_64& rng, std::string& what) {
    std::vector<Json::json_pointer> numbers;
    Walk(doc, [&](const Json::json_pointer& ptr, const Json& v) {
        if (v.is_number()) numbers.push_back(ptr);
    });
    std::string text = doc.dump(2);
    if (numbers.empty()) return text;
    Json copy = doc;
    const int n = 1 + int(rng() % 3);
    std::vector<std::string> values;
    for (int i = 0; i < n; ++i) {
        auto ptr = numbers[rng() % numbers.size()];
        std::string value = kSemanticNumbers[rng() % std::size(kSemanticNumbers)];
        // Both members of a vector at once: a collider offset of (3.4e38, 3.4e38).
        if (rng() % 3 == 0 && !ptr.empty()) {
            auto parent = ptr.parent_pointer();
            if (copy[parent].is_array())
                for (size_t k = 0; k < copy[parent].size(); ++k) {
                    copy[parent / k] = std::string(kPlaceholder) + std::to_string(values.size());
                    values.push_back(value);
                }
        }
        if (copy[ptr].is_number()) {
            copy[ptr] = std::string(kPlaceholder) + std::to_string(values.size());
            values.push_back(value);
        }
        what += " " + ptr.to_string() + "=" + value;
    }
    text = copy.dump(2);
    for (size_t i = values.size(); i-- > 0;) {
        const std::string quoted = Json(std::string(kPlaceholder) + std::to_string(i)).dump();
        for (size_t at; (at = text.find(quoted)) != std::string::npos;) text.replace(at, quoted.size(), values[i]);
    }
    return text;
}

// Arrays of the document listed again and again: a scene whose objects come 20 times, a
// controller with its states repeated.
std::string RepeatedMutation(const Json& doc, std::mt19937_64& rng, std::string& what) {
    std::vector<Json::json_pointer> arrays;
    Walk(doc, [&](const Json::json_pointer& ptr, const Json& v) {
        if (v.is_array() && !v.empty()) arrays.push_back(ptr);
    });
    Json copy = doc;
    if (arrays.empty()) return copy.dump(2);
    // The top-level lists most of the time: the objects of a scene, the states of a controller.
    auto ptr = rng() % 2 ? arrays[0] : arrays[rng() % arrays.size()];
    for (const auto& a : arrays)
        if (a.to_string() == "/objects" || a.to_string() == "/states" || a.to_string() == "/frames") ptr = rng() % 2 ? a : ptr;
    const int times[] = {2, 5, 20};
    const int k = times[rng() % std::size(times)];
    Json original = copy[ptr];
    for (int i = 1; i < k; ++i)
        for (const auto& e : original) copy[ptr].push_back(e);
    what += " " + ptr.to_string() + " x" + std::to_string(k);
    return copy.dump(2);
}

// A log as a kill mid-append leaves it, or worse.
Planted MutateLog(const std::string& seed, const fs::path& target, const fs::path& dataDir, std::mt19937_64& rng) {
    Planted p;
    std::error_code ec;
    fs::remove_all(target, ec);
    const int which = int(rng() % 8);
    std::string s = seed;
    switch (which) {
        case 0: s = seed.substr(0, rng() % seed.size()); p.what = "cut mid-line"; break;
        case 1:
            for (int i = 0, n = 1 + int(rng() % 8); i < n; ++i) s[rng() % s.size()] = char(rng() & 0xFF);
            p.what = "byte flips";
            break;
        case 2: s += "\xff\xfe{\"cut\": \"\xc3"; p.what = "invalid UTF-8, no final newline"; break;
        case 3: s += std::string(size_t(1 + rng() % 6) << 20, 'x'); p.what = "a long line without newline"; break;
        case 4: s.clear(); p.what = "empty"; break;
        case 5: s = "\n\n\r\n"; p.what = "blank lines"; break;
        case 6: {
            const char* const kinds[] = {"folder", "pipe", "link to save", "dangling link"};
            std::string k = kinds[rng() % 4];
            if (k == "folder") fs::create_directory(target, ec);
            else if (k == "pipe") ::mkfifo(target.c_str(), 0644);
            else if (k == "link to save") fs::create_symlink(dataDir / "save.json", target, ec);
            else fs::create_symlink(target.parent_path() / "nowhere", target, ec);
            p.mutation = "in place of the file";
            p.what = "in place of the log: " + k;
            return p;
        }
        default: s = seed + "{\"time\":2,\"fatal\":false,\"mess"; p.what = "cut after whole lines"; break;
    }
    p.mutation = which == 0 || which == 7 ? "truncation" : which == 1 ? "byte flips" : which == 2 ? "invalid UTF-8" : "large file";
    if (which == 4 || which == 5) p.mutation = "blank";
    p.bytes = s;
    WriteText(target, s);
    return p;
}

Planted Mutate(Mutation m, const std::string& seed, const fs::path& target, const fs::path& dataDir,
               const fs::path& outside, std::mt19937_64& rng, bool isResource) {
    Planted p;
    p.mutation = p.what = MutationName(m);
    const Json doc = Json::parse(seed);
    auto pick = [&](auto const& list) { return list[rng() % std::size(list)]; };
    auto flips = [&](std::string s) {
        int n = 1 + int(rng() % 16);
        for (int i = 0; i < n && !s.empty(); ++i) s[rng() % s.size()] = char(rng() & 0xFF);
        return s;
    };
    std::error_code ec;
    fs::remove_all(target, ec);
    switch (m) {
        case Mutation::Truncate: {
            size_t at = seed.empty() ? 0 : rng() % seed.size();
            p.what += " at " + std::to_string(at);
            p.bytes = seed.substr(0, at);
            break;
        }
        case Mutation::ByteFlips: p.bytes = flips(seed); break;
        case Mutation::InvalidUtf8: {
            const char* const seqs[] = {"\xff", "\xfe", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xc3", "\x80",
                                        "\xe2\x82", "\xf8\x88\x80\x80\x80"};
            std::string s = seed;
            int n = 1 + int(rng() % 4);
            for (int i = 0; i < n; ++i) s.insert(rng() % (s.size() + 1), pick(seqs));
            p.bytes = s;
            break;
        }
        case Mutation::Bom: {
            int which = int(rng() % 5);
            std::string s;
            if (which == 0) {
                s = "\xef\xbb\xbf" + seed;  // UTF-8: allowed
            } else {
                const bool utf32 = which >= 3, big = which % 2 == 0;
                s = utf32 ? (big ? std::string("\0\0\xfe\xff", 4) : std::string("\xff\xfe\0\0", 4))
                          : (big ? std::string("\xfe\xff") : std::string("\xff\xfe"));
                for (char c : seed) {
                    std::string unit(utf32 ? 4 : 2, '\0');
                    unit[big ? unit.size() - 1 : 0] = c;
                    s += unit;
                }
            }
            p.what += " " + std::to_string(which);
            p.bytes = s;
            break;
        }
        case Mutation::Semantic: p.bytes = SemanticMutation(doc, rng, p.what); break;
        case Mutation::Repeated: p.bytes = RepeatedMutation(doc, rng, p.what); break;
        case Mutation::TypeSwap:
        case Mutation::Combo: {
            Json old;
            std::string text = WithPlaceholder(doc, rng, false, rng() % 2, &old);
            text = ReplacePlaceholder(text, RandomValueText(rng, old));
            p.bytes = m == Mutation::Combo ? flips(text) : text;
            break;
        }
        case Mutation::DeepNesting: {
            const int depths[] = {200, 256, 257, 300, 1000, 5000, 30000, 100000};
            int depth = pick(depths);
            bool objects = rng() % 2;
            std::string open, close;
            for (int i = 0; i < depth; ++i) open += objects && i % 2 ? "{\"k\":" : "[";
            for (int i = depth - 1; i >= 0; --i) close += objects && i % 2 ? "}" : "]";
            p.what += " " + std::to_string(depth) + (objects ? " mixed" : " arrays");
            p.bytes = ReplacePlaceholder(WithPlaceholder(doc, rng, false, rng() % 2), open + "1" + close);
            break;
        }
        case Mutation::HugeNumber: {
            const char* const numbers[] = {"18446744073709551615", "18446744073709551616", "-9223372036854775809",
                                           "4294967296", "2147483648", "-2147483649", "1e400", "-1e309", "1e39",
                                           "3.4e39", "1e-400", "99999999999999999999999999999"};
            std::string n = pick(numbers);
            p.what += " " + n;
            p.bytes = ReplacePlaceholder(WithPlaceholder(doc, rng, rng() % 4 != 0, rng() % 2), n);
            break;
        }
        case Mutation::LargeFile: {
            int which = int(rng() % 3);
            if (which == 0) {
                // Sparse: costs no disk, and must cost the game no time.
                const uint64_t sizes[] = {5ull << 20, 100ull << 20, 3ull << 30};
                uint64_t size = pick(sizes);
                WriteText(target, seed);
                ::truncate(target.c_str(), off_t(size));
                p.what += " sparse " + std::to_string(size >> 20) + " MB";
                return p;
            }
            const uint64_t sizes[] = {1ull << 20, 3900ull << 10, 4200ull << 10, 8ull << 20, 17ull << 20, 30ull << 20};
            uint64_t size = pick(sizes);
            std::string fill;
            if (which == 1) {  // an unused member holding a large array
                fill.reserve(size + 16);
                fill += "[0";
                while (fill.size() < size) fill += ",0";
                fill += "]";
                p.what += " unused array";
            } else {  // whitespace padding
                fill = std::string(size, ' ') + "null";
                p.what += " padding";
            }
            p.what += " " + std::to_string(size >> 10) + " KB";
            std::string text = seed;
            size_t brace = text.find('{');
            text.insert(brace + 1, "\"unusedLarge\": " + fill + ",");
            p.bytes = text;
            break;
        }
        case Mutation::InPlace: {
            int which = int(rng() % (isResource ? 9 : 8));
            switch (which) {
                case 0: fs::create_directory(target, ec); p.what += ": empty folder"; break;
                case 1:
                    fs::create_directory(target, ec);
                    WriteText(target / "x.json", seed);
                    p.what += ": folder";
                    break;
                case 2: fs::create_symlink(target.parent_path() / "nowhere", target, ec); p.what += ": dangling link"; break;
                case 3: ::mkfifo(target.c_str(), 0644); p.what += ": pipe"; break;
                case 4: fs::create_symlink("/dev/zero", target, ec); p.what += ": link to /dev/zero"; break;
                case 5: fs::create_symlink(target.filename(), target, ec); p.what += ": link to itself"; break;
                case 6: {
                    // A link to another of the player's files: it must never be written through.
                    const char* const others[] = {"cleared_1.json", "cleared_3.json", "save.json", "prefs.json"};
                    std::string other = pick(others);
                    if (other == target.filename()) other = "cleared_1.json";
                    fs::create_symlink(dataDir / other, target, ec);
                    p.what += ": link to data " + other;
                    break;
                }
                case 7: {
                    WriteText(outside, seed);
                    fs::create_symlink(outside, target, ec);
                    p.what += ": link to a valid file elsewhere";
                    break;
                }
                case 8: {
                    fs::create_symlink("/etc/passwd", target, ec);
                    p.what += ": link to /etc/passwd";
                    break;
                }
            }
            return p;
        }
    }
    WriteText(target, *p.bytes);
    return p;
}

// ---------------------------------------------------------------- the game, in a child process

struct Outcome {
    bool timedOut = false, crashed = false;
    int status = -1;
    double seconds = 0;
    std::string why;  // crash detail
};

// The child times itself: the parent may be busy preparing the next case when this one ends.
// Deploys a few units of several types on the stage, advances, and runs the battle to its
// result or the frame limit; a battle still running then is settled as a victory, so the
// results' additions run on every case.
void FightStage(platform::App& app, const std::string& stage, int fightFrames) {
    platform::SceneManager::LoadScene(stage);
    app.Step();
    app.Step();
    platform::Object* found = platform::Object::FindWithTag("CombatManager");
    platform::Ref<CombatManager> cm = found ? found->GetComponent<CombatManager>() : nullptr;
    if (!cm || !GridManager::Instance) {
        app.Run(30);
        return;
    }
    for (const char* id : {"robot_purple_rifle", "tank_purple", "robot_purple_club", "tank_sky", "robot_sky_fist",
                           "robot_purple_rifle"}) {
        if (!cm || !GridManager::Instance) return;
        cm->SelectUnit(id, nullptr);
        GridManager::Instance->SpawnUnit();
        app.Step();
    }
    if (!cm) return;
    cm->CombatStart();
    for (int f = 0; f < fightFrames && cm; ++f) {
        app.Step();
        if (cm && cm->ResultsPanel && cm->ResultsPanel->activeSelf()) break;
    }
    if (!cm) return;
    // For the run log: what the fight came to.
    std::cout << "fought " << stage << ": " << cm->combatInfo.allies.size() << " allies, " << cm->combatInfo.enemies.size()
              << " enemies, " << (cm->ResultsPanel && cm->ResultsPanel->activeSelf() ? "ended" : "settled at the limit")
              << '\n';
    cm->OpenResultsPanel(true);
    app.Step();
}

[[noreturn]] void RunGameChild(const fs::path& data, const fs::path& res, const fs::path& log, const fs::path& timeFile,
                               int frames, const std::string& fightStage, int fightFrames) {
    const auto began = Clock::now();
    int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        ::close(fd);
    }
    int status = 0;
    {
        platform::EngineOptions options;
        options.dataDir = data;
        options.resourcesDir = res;
        options.seed = 1;
        options.systemLanguage = platform::SystemLanguage::English;
        platform::App app(options, std::make_unique<platform::HeadlessBackend>());
        // As the game's executable does.
        if (platform::Status booted = app.Boot("Main"); !booted) {
            std::cerr << "violet-front: cannot start: " << booted.error() << '\n';
            app.engine().crashReporter().Report("start-up failed: " + booted.error(), true);
            status = 1;
        } else {
            status = app.Run(frames);
            // The records screen opened, a stage fought, then what a new campaign does with
            // the player's files.
            if (status == 0 && GameManager::Instance) {
                // As the records button does: a part missing from the screen is reported.
                try {
                    GameManager::Instance->UpdateRecordsPanel();
                } catch (const std::exception& e) {
                    app.engine().crashReporter().LogException(std::string("records screen: ") + e.what());
                }
            }
            if (status == 0 && !fightStage.empty()) FightStage(app, fightStage, fightFrames);
            if (status == 0 && GameManager::Instance) {
                GameManager& gm = *GameManager::Instance;
                gm.LoadClearedRecords();
                gm.SaveNewRecords();
                gm.SaveProgress();
            }
        }
    }
    std::cout.flush();
    std::cerr.flush();
    WriteText(timeFile, std::to_string(std::chrono::duration<double>(Clock::now() - began).count()));
    ::_exit(status);
}

std::string ReadSmall(const fs::path& p, size_t max = 1 << 20) {
    return platform::files::ReadAll(p, max).valueOr("");
}

bool SanitizerFinding(const std::string& log) {
    return log.find("ERROR: AddressSanitizer") != std::string::npos || log.find("runtime error:") != std::string::npos ||
           log.find("ERROR: LeakSanitizer") != std::string::npos || log.find("SUMMARY: ") != std::string::npos;
}

// ---------------------------------------------------------------- one case

struct Options {
    int cases = 500;
    uint64_t seed = 1;
    int jobs = 4;
    double timeout = 10;
    int frames = 10;
    int fightFrames = 400;
    std::vector<Kind> kinds{std::begin(kAllKinds), std::end(kAllKinds)};
    fs::path resources = VF_FUZZ_RESOURCES;
    fs::path work = fs::temp_directory_path() / "vf-fuzz";
    std::optional<std::pair<Kind, int>> only;
    bool keep = false, verbose = false;
};

struct Tally {
    int cases = 0, crashes = 0, slow = 0, lost = 0, wrongStatus = 0, unreported = 0, badLog = 0;
    double slowest = 0;
    std::string slowestCase;
    std::map<std::string, int> byMutation;
};

struct Case {
    Kind kind = Kind::Save;
    int index = 0;
    fs::path dir;       // the slot's folder
    Planted planted;
    Identity mutated;   // what was planted, as it was
    bool accepted = false;
    std::optional<SaveData> expectedSave;
    int run = 0;        // 1: first start, 2: second start
    pid_t pid = -1;
    Clock::time_point started;
    std::vector<std::string> problems;
    std::set<const int*> counted;
    size_t reportsAfterFirst = 0;
    std::vector<std::string> mustReport;  // fields planted outside their ranges
};

fs::path DataDir(const Case& c) { return c.dir / "data"; }
fs::path ResDir(const Case& c) { return c.dir / "res"; }
fs::path TargetPath(const Case& c) { return (InData(c.kind) ? DataDir(c) : ResDir(c)) / TargetName(c.kind, c.index); }

std::optional<SaveData> ReadSave(const fs::path& p) {
    auto text = platform::files::ReadAll(p, platform::files::kMaxDataFileBytes);
    if (!text) return std::nullopt;
    auto r = platform::json::FromJson<SaveData>(*text);
    return r ? std::optional<SaveData>(std::move(*r)) : std::nullopt;
}

bool SameSave(const SaveData& a, const SaveData& b) { return platform::json::ToJson(a) == platform::json::ToJson(b); }

// The ranges real battle content fits, written here apart from the game's readers: a planted
// value outside one must be reported, by its field's name or as a file that cannot be read.
struct RangeRule {
    const char* field;
    double min, max;
};
const RangeRule kRangeRules[] = {
    {"gridWidth", 0, 64},      {"gridHeight", 0, 64},     {"start_x", -1e4, 1e4},    {"start_y", -1e4, 1e4},
    {"width", 0, 64},          {"height", 0, 64},         {"adjust_x", -100, 100},   {"adjust_y", -100, 100},
    {"radius", 0, 100},        {"size", 0, 100},          {"offset", -100, 100},     {"mass", 0, 1e6},
    {"linearDrag", 0, 1e6},    {"orthographicSize", 0.01, 1e4}, {"fontSize", 0, 1000},
    {"reward_violet", 0, 2147483647.0}, {"reward_sky", 0, 2147483647.0},
    {"position", -1e4, 1e4},   {"scale", -100, 100},
};

// The fields of the planted text whose numbers break a rule; none when it is no JSON.
std::vector<std::string> OutOfRange(const std::string& text) {
    std::vector<std::string> fields;
    Json doc;
    std::string error;
    if (!platform::json::Parse(text, doc).ok()) return fields;
    auto outside = [](const Json& v, const RangeRule& r) {
        auto bad = [&](const Json& n) { return n.is_number() && !(n.get<double>() >= r.min && n.get<double>() <= r.max); };
        if (v.is_array()) return std::any_of(v.begin(), v.end(), bad);
        return bad(v);
    };
    std::vector<const Json*> stack{&doc};
    while (!stack.empty()) {
        const Json* v = stack.back();
        stack.pop_back();
        if (v->is_object()) {
            // An object of a scene or template (position, scale) or one of its components.
            const bool object = v->contains("components") || v->contains("children") || v->contains("name");
            const bool component = v->contains("type") && (*v)["type"].is_string();
            for (const auto& r : kRangeRules) {
                const bool objectMember = std::string(r.field) == "position" || std::string(r.field) == "scale";
                if (objectMember ? !object : !component) continue;
                if (auto it = v->find(r.field); it != v->end() && outside(*it, r)) fields.push_back(r.field);
            }
            for (const auto& e : *v) stack.push_back(&e);
        } else if (v->is_array()) {
            for (const auto& e : *v) stack.push_back(&e);
        }
    }
    return fields;
}

// The progress after a fight against the progress before it: totals and counters never go
// down (a wrap past the top would), balances never below zero, the list of stages kept.
std::vector<std::string> SaveRuleBreaks(const SaveData& after, const SaveData& before) {
    std::vector<std::string> breaks;
    auto notBelow = [&](const char* name, int32_t a, int32_t b) {
        if (a < b) breaks.push_back(std::string(name) + " fell from " + std::to_string(b) + " to " + std::to_string(a));
    };
    notBelow("spent_violetCrystal", after.spent_violetCrystal, before.spent_violetCrystal);
    notBelow("spent_skyCrystal", after.spent_skyCrystal, before.spent_skyCrystal);
    notBelow("deployed_robot_purple_club", after.deployed_robot_purple_club, before.deployed_robot_purple_club);
    notBelow("deployed_robot_purple_rifle", after.deployed_robot_purple_rifle, before.deployed_robot_purple_rifle);
    notBelow("deployed_tank_purple", after.deployed_tank_purple, before.deployed_tank_purple);
    notBelow("lost_robot_purple_club", after.lost_robot_purple_club, before.lost_robot_purple_club);
    notBelow("lost_robot_purple_rifle", after.lost_robot_purple_rifle, before.lost_robot_purple_rifle);
    notBelow("lost_tank_purple", after.lost_tank_purple, before.lost_tank_purple);
    notBelow("kills_robot_purple_club", after.kills_robot_purple_club, before.kills_robot_purple_club);
    notBelow("kills_robot_purple_rifle", after.kills_robot_purple_rifle, before.kills_robot_purple_rifle);
    notBelow("kills_tank_purple", after.kills_tank_purple, before.kills_tank_purple);
    notBelow("violetCrystal", after.violetCrystal, 0);
    notBelow("skyCrystal", after.skyCrystal, 0);
    for (const auto& stage : before.clearedStages)
        if (std::find(after.clearedStages.begin(), after.clearedStages.end(), stage) == after.clearedStages.end())
            breaks.push_back("cleared stage " + stage + " was lost");
    return breaks;
}

// Judges the planted file the way the game's reader does, to know what the game must do.
void Judge(Case& c, const Options&) {
    using namespace platform;
    const fs::path t = TargetPath(c);
    if (c.kind == Kind::Save || c.kind == Kind::Records) {
        auto d = ReadSave(t);
        c.accepted = d.has_value();
        if (c.kind == Kind::Save) c.expectedSave = d ? *d : SaveData{};
    } else if (c.kind == Kind::Prefs) {
        auto text = files::ReadAll(t, files::kMaxDataFileBytes);
        Json j;
        c.accepted = text && (json::IsBlank(*text) || (json::Parse(*text, j).ok() && j.is_object()));
    } else if (c.kind == Kind::Characters || c.kind == Kind::Language) {
        // Resources follow links only inside their folder.
        std::error_code ec;
        fs::path real = fs::weakly_canonical(t, ec);
        auto rel = real.lexically_relative(fs::weakly_canonical(ResDir(c), ec));
        bool inside = !rel.empty() && *rel.begin() != "..";
        auto text = inside ? files::ReadAll(t, files::kMaxTextResourceBytes)
                           : Result<std::string>::Fail("outside the resource folder");
        if (c.kind == Kind::Characters)
            c.accepted = text && json::FromJson<GameManager::CharacterDatabase>(*text).ok();
        else
            c.accepted = text && json::FromJson<GameManager::LocalizationData>(*text).ok();
    } else {
        c.accepted = true;  // a scene is judged by the engine alone; both outcomes are checked for consistency
    }
    if (c.kind != Kind::Save) c.expectedSave = BaselineSave(123);
    if (Fights(c.kind)) {
        c.expectedSave = BattleSave();
        if (c.planted.bytes) c.mustReport = OutOfRange(*c.planted.bytes);
        // An own unit that covers neither one cell nor two is never deployed, so nothing
        // builds its template: its other values are never read.
        const std::string target = TargetName(c.kind, c.index);
        Json doc;
        std::string error;
        if (c.kind == Kind::UnitTemplate && target.find("rhino") == std::string::npos && c.planted.bytes &&
            platform::json::Parse(*c.planted.bytes, doc).ok() && doc.is_object() && doc.contains("components") &&
            doc["components"].is_array())
            for (const auto& comp : doc["components"])
                if (comp.is_object() && comp.value("type", Json()) == "Unit" && comp.contains("width") &&
                    !(comp["width"] == 1 || comp["width"] == 2))
                    c.mustReport.clear();
    }
}

void Prepare(Case& c, const Options& o, const std::string& pristineRes) {
    std::error_code ec;
    fs::remove_all(DataDir(c), ec);
    fs::create_directories(DataDir(c));
    // The resource copy of the slot: put back the file the previous case mutated.
    static std::map<fs::path, std::string> lastMutated;  // per slot: the resource to put back
    if (auto it = lastMutated.find(c.dir); it != lastMutated.end()) {
        fs::path f = ResDir(c) / it->second;
        fs::remove_all(f, ec);
        fs::copy_file(fs::path(pristineRes) / it->second, f, ec);
    }
    if (!InData(c.kind)) lastMutated[c.dir] = TargetName(c.kind, c.index);
    const fs::path data = DataDir(c);
    WriteText(data / "save.json", platform::json::ToJson(Fights(c.kind) ? BattleSave() : BaselineSave(123)));
    WriteText(data / "crash-reports.jsonl", kCrashLogText);
    WriteText(data / "analytics.jsonl", kAnalyticsText);
    WriteText(data / "cleared_1.json", platform::json::ToJson(BaselineSave(1)));
    WriteText(data / "cleared_2.json", platform::json::ToJson(BaselineSave(2)));
    WriteText(data / "cleared_3.json", platform::json::ToJson(BaselineSave(3)));
    WriteText(data / "prefs.json", kPrefsText);

    std::mt19937_64 rng(o.seed * 1000003u + uint64_t(c.kind) * 7919u + uint64_t(c.index) * 104729u);
    Mutation m = kAllMutations[rng() % std::size(kAllMutations)];
    const fs::path target = TargetPath(c);
    const std::string seed = ReadSmall(InData(c.kind) ? target : fs::path(pristineRes) / TargetName(c.kind, c.index));
    c.planted = c.kind == Kind::Logs ? MutateLog(seed, target, data, rng)
                                     : Mutate(m, seed, target, data, c.dir / "outside.json", rng, !InData(c.kind));
    c.mutated = IdentityOf(target);
    Judge(c, o);
}

void Start(Case& c, const Options& o) {
    ++c.run;
    c.started = Clock::now();
    pid_t pid = ::fork();
    const std::string run = "run" + std::to_string(c.run);
    if (pid == 0)
        RunGameChild(DataDir(c), ResDir(c), c.dir / (run + ".log"), c.dir / (run + ".time"), o.frames,
                     Fights(c.kind) && c.run == 1 ? StageOf(c.kind, c.index) : "", o.fightFrames);
    c.pid = pid;
}

// The lines a log got after what the case planted in it (or after what Prepare wrote), with
// the rule that an append starts on a fresh line; false when a line added is not whole JSON.
std::vector<Json> AppendedLines(const Case& c, const std::string& name, bool& valid) {
    std::vector<Json> lines;
    const std::string text = ReadSmall(DataDir(c) / name, 64 << 20);
    std::string before = name == "crash-reports.jsonl" ? kCrashLogText : kAnalyticsText;
    if (c.kind == Kind::Logs && TargetName(c.kind, c.index) == name) {
        // A log that is not a file of its own is not written at all.
        if (!c.planted.bytes) return lines;
        before = *c.planted.bytes;
    }
    if (text.compare(0, before.size(), before) != 0) {
        valid = false;  // what was there is kept as it was
        return lines;
    }
    std::string rest = text.substr(before.size());
    if (!rest.empty() && !before.empty() && before.back() != '\n') {
        if (rest[0] != '\n') valid = false;  // glued onto a cut line
        rest.erase(0, 1);
    }
    std::istringstream in(rest);
    for (std::string line; std::getline(in, line);) {
        Json j;
        std::string e;
        if (!platform::json::Parse(line, j).ok() || !j.is_object()) {
            valid = false;
            continue;
        }
        lines.push_back(std::move(j));
    }
    if (!rest.empty() && rest.back() != '\n') valid = false;
    return lines;
}

std::vector<std::string> LoggedReports(const Case& c, bool& valid) {
    valid = true;
    std::vector<std::string> messages;
    for (const Json& j : AppendedLines(c, "analytics.jsonl", valid))
        if (!j.contains("event") || !j["event"].is_string()) valid = false;
    for (const Json& j : AppendedLines(c, "crash-reports.jsonl", valid)) {
        if (!j.contains("message") || !j["message"].is_string()) {
            valid = false;
            continue;
        }
        messages.push_back(j["message"].get<std::string>() + (j.value("fatal", false) ? " (fatal)" : ""));
    }
    return messages;
}

// Checks after a run; returns whether a second start should follow.
bool Check(Case& c, const Outcome& out, Tally& t) {
    auto problem = [&](const std::string& p) { c.problems.push_back("run " + std::to_string(c.run) + ": " + p); };
    // A case counts once under each heading, whichever of its runs showed it.
    auto once = [&](int& counter) {
        if (c.counted.insert(&counter).second) ++counter;
    };
    const fs::path data = DataDir(c);
    if (out.crashed) {
        once(t.crashes);
        problem("crash: " + out.why);
        return false;
    }
    if (out.timedOut) {
        once(t.slow);
        problem("over the time limit");
        return false;
    }
    if (out.seconds > t.slowest) {
        t.slowest = out.seconds;
        t.slowestCase = std::string(KindName(c.kind)) + ":" + std::to_string(c.index) + " (" + c.planted.what + ")";
    }

    bool logValid = true;
    auto reports = LoggedReports(c, logValid);
    if (!logValid) {
        once(t.badLog);
        problem("crash-reports.jsonl holds a line that is not a JSON report");
    }
    auto reported = [&](const std::string& mark, size_t from) {
        for (size_t i = from; i < reports.size(); ++i)
            if (reports[i].find(mark) != std::string::npos) return true;
        return false;
    };
    int fatal = 0;
    for (const auto& r : reports) fatal += r.ends_with("(fatal)");

    // The exit status the game promises.
    int expected = 0;
    if (c.kind == Kind::Characters && !c.accepted) expected = 1;
    if (c.kind == Kind::Scene) expected = fatal > 0 ? 1 : 0;
    if (out.status != expected) {
        once(t.wrongStatus);
        problem("exit status " + std::to_string(out.status) + ", expected " + std::to_string(expected));
    }

    std::vector<std::string> lost;
    auto same = [&](const char* name, const Identity& before) {
        if (IdentityOf(data / name) != before) lost.push_back(std::string(name) + " changed");
    };
    if (c.run == 1) {
        // Damage is reported.
        if (!c.accepted && c.kind != Kind::Scene && !reported(ReportMark(c.kind), 0)) {
            once(t.unreported);
            problem("the damaged file was not reported");
        }
        // The records are never written over; a damaged one stays where it is.
        for (const char* r : {"cleared_1.json", "cleared_3.json"}) {
            auto d = ReadSave(data / r);
            if (!d || !SameSave(*d, BaselineSave(r[8] - '0'))) lost.push_back(std::string(r) + " lost or changed");
        }
        if (c.kind == Kind::Records) {
            same("cleared_2.json", c.mutated);
        } else {
            auto d = ReadSave(data / "cleared_2.json");
            if (!d || !SameSave(*d, BaselineSave(2))) lost.push_back("cleared_2.json lost or changed");
        }
        // A damaged save or preferences file is kept aside exactly as it was.
        if ((c.kind == Kind::Save || c.kind == Kind::Prefs) && !c.accepted) {
            bool kept = false;
            for (int n = 1; n < 10 && !kept; ++n)
                kept = IdentityOf(data / (TargetName(c.kind, c.index) + ".damaged-" + std::to_string(n))) == c.mutated;
            if (!kept) lost.push_back(TargetName(c.kind, c.index) + " was not kept aside as it was (" + Describe(c.mutated) + ")");
        }
        // A value outside its range is reported, by its field or as a file not read.
        const std::string file = fs::path(TargetName(c.kind, c.index)).stem().string();
        for (const auto& field : c.mustReport)
            if (!reported("field '" + field + "'", 0) && !reported(field + ":", 0) && !reported(file, 0)) {
                once(t.unreported);
                problem("the out-of-range " + field + " was not reported");
                break;
            }
        // The save holds what the game read, and the new record the same.
        if (Fights(c.kind) && out.status == 0) {
            auto save = ReadSave(data / "save.json");
            if (!save) {
                lost.push_back("save.json cannot be read after the fight");
            } else {
                for (const auto& b : SaveRuleBreaks(*save, *c.expectedSave)) lost.push_back("save.json: " + b);
                auto record = ReadSave(data / "cleared_4.json");
                if (!record || !SameSave(*record, *save)) lost.push_back("the new record cleared_4.json is missing or wrong");
            }
        } else if (out.status == 0) {
            auto save = ReadSave(data / "save.json");
            if (!save || !c.expectedSave || !SameSave(*save, *c.expectedSave))
                lost.push_back("save.json does not hold the progress the game had");
            auto record = ReadSave(data / "cleared_4.json");
            if (!record || !c.expectedSave || !SameSave(*record, *c.expectedSave))
                lost.push_back("the new record cleared_4.json is missing or wrong");
        } else if (c.kind != Kind::Save) {
            auto save = ReadSave(data / "save.json");
            if (!save || !SameSave(*save, BaselineSave(123))) lost.push_back("save.json lost or changed");
        }
        if (c.kind != Kind::Prefs) {
            Json j;
            auto text = platform::files::ReadAll(data / "prefs.json", platform::files::kMaxDataFileBytes);
            if (!text || !platform::json::Parse(*text, j).ok() || !j.is_object() || j.value("langCode", "") != "eng" ||
                j.value("secondLangCode", "") != "spa" || j.value("sound", 0) != 1)
                lost.push_back("prefs.json lost its values");
        }
        for (const auto& e : fs::directory_iterator(data))
            if (e.path().filename().string().find(".tmp-") != std::string::npos)
                lost.push_back("a temporary file was left: " + e.path().filename().string());
    } else {
        // The first run left the folder in good order: nothing of it is damaged at the next start.
        for (const char* mark : {"save.json cannot be read", "prefs.json is damaged"})
            if (reported(mark, c.reportsAfterFirst)) lost.push_back(std::string("next start: ") + mark);
    }
    if (!lost.empty()) {
        once(t.lost);
        for (const auto& l : lost) problem("data: " + l);
    }
    c.reportsAfterFirst = reports.size();
    return c.run == 1 && InData(c.kind) && out.status == 0;
}

Outcome Finish(const Case& c, int wstatus, bool killed, double timeout) {
    Outcome o;
    o.seconds = std::chrono::duration<double>(Clock::now() - c.started).count();
    const fs::path timeFile = c.dir / ("run" + std::to_string(c.run) + ".time");
    if (std::string t = ReadSmall(timeFile); !t.empty()) o.seconds = std::atof(t.c_str());
    std::error_code ec;
    fs::remove(timeFile, ec);
    o.timedOut = killed || o.seconds > timeout;
    if (killed) return o;
    std::string log = ReadSmall(c.dir / ("run" + std::to_string(c.run) + ".log"), 4 << 20);
    if (WIFSIGNALED(wstatus)) {
        o.crashed = true;
        o.why = std::string("signal ") + strsignal(WTERMSIG(wstatus));
    } else {
        o.status = WEXITSTATUS(wstatus);
        if (o.status == 86 || o.status == 87 || SanitizerFinding(log)) {
            o.crashed = true;
            o.why = "sanitizer finding (exit " + std::to_string(o.status) + ")";
        }
    }
    if (o.crashed) {
        size_t at = log.find("ERROR:");
        if (at == std::string::npos) at = log.find("runtime error:");
        if (at != std::string::npos) o.why += ": " + log.substr(at, log.find('\n', at) - at);
    }
    return o;
}

std::optional<Kind> ParseKind(const std::string& s) {
    for (Kind k : kAllKinds)
        if (s == KindName(k)) return k;
    return std::nullopt;
}

int Usage(const char* why) {
    std::cerr << "vf-fuzz: " << why
              << "\nusage: vf-fuzz [--cases N] [--seed S] [--jobs J] [--kinds a,b] [--timeout SEC] [--resources DIR]"
                 " [--work DIR] [--only KIND:INDEX] [--keep] [--verbose]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--cases") o.cases = std::atoi(next().c_str());
        else if (a == "--seed") o.seed = std::strtoull(next().c_str(), nullptr, 10);
        else if (a == "--jobs") o.jobs = std::max(1, std::atoi(next().c_str()));
        else if (a == "--timeout") o.timeout = std::atof(next().c_str());
        else if (a == "--frames") o.frames = std::max(1, std::atoi(next().c_str()));
        else if (a == "--fight-frames") o.fightFrames = std::max(1, std::atoi(next().c_str()));
        else if (a == "--resources") o.resources = next();
        else if (a == "--work") o.work = next();
        else if (a == "--keep") o.keep = true;
        else if (a == "--verbose") o.verbose = true;
        else if (a == "--kinds") {
            o.kinds.clear();
            std::stringstream ss(next());
            for (std::string k; std::getline(ss, k, ',');) {
                auto kind = ParseKind(k);
                if (!kind) return Usage(("unknown kind " + k).c_str());
                o.kinds.push_back(*kind);
            }
        } else if (a == "--only") {
            std::string v = next();
            auto colon = v.find(':');
            auto kind = ParseKind(v.substr(0, colon));
            if (!kind || colon == std::string::npos) return Usage("--only needs KIND:INDEX");
            o.only = {*kind, std::atoi(v.substr(colon + 1).c_str())};
        } else return Usage(("unknown option " + a).c_str());
    }
    ::signal(SIGPIPE, SIG_IGN);
    std::error_code ec;
    fs::remove_all(o.work, ec);
    fs::create_directories(o.work);

    // The queue of cases, kinds interleaved.
    std::deque<std::pair<Kind, int>> queue;
    if (o.only) {
        queue.push_back(*o.only);
    } else {
        for (int i = 0; i < o.cases; ++i)
            for (Kind k : o.kinds) queue.push_back({k, i});
    }
    std::map<Kind, Tally> tallies;
    std::vector<std::optional<Case>> slots(size_t(o.jobs));
    for (size_t s = 0; s < slots.size(); ++s) {
        fs::path dir = o.work / ("slot-" + std::to_string(s));
        fs::create_directories(dir);
        fs::copy(o.resources, dir / "res", fs::copy_options::recursive, ec);
        if (ec) {
            std::cerr << "vf-fuzz: cannot copy " << o.resources << ": " << ec.message() << '\n';
            return 2;
        }
    }
    const std::string pristine = o.resources.string();
    int failures = 0, done = 0;
    const size_t total = queue.size();
    const auto begin = Clock::now();

    auto finishCase = [&](Case& c) {
        Tally& t = tallies[c.kind];
        ++t.cases;
        ++t.byMutation[c.planted.mutation];
        ++done;
        if (!c.problems.empty()) {
            ++failures;
            std::cout << "FAIL " << KindName(c.kind) << ":" << c.index << " (" << c.planted.what << ")\n";
            for (const auto& p : c.problems) std::cout << "    " << p << '\n';
            if (o.keep) {
                fs::path keep = o.work / ("failed-" + std::string(KindName(c.kind)) + "-" + std::to_string(c.index));
                fs::remove_all(keep, ec);
                fs::create_directories(keep);
                fs::copy(DataDir(c), keep / "data", fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
                for (int r = 1; r <= c.run; ++r)
                    fs::copy_file(c.dir / ("run" + std::to_string(r) + ".log"), keep / ("run" + std::to_string(r) + ".log"), ec);
            }
        } else if (o.verbose) {
            std::cout << "ok   " << KindName(c.kind) << ":" << c.index << " (" << c.planted.what << ")\n";
        }
        if (done % 200 == 0)
            std::cerr << "vf-fuzz: " << done << "/" << total << " cases, " << failures << " failed\n";
    };

    for (;;) {
        // Fill the free slots.
        for (size_t s = 0; s < slots.size(); ++s) {
            if (slots[s] || queue.empty()) continue;
            auto [kind, index] = queue.front();
            queue.pop_front();
            slots[s].emplace();
            slots[s]->kind = kind;
            slots[s]->index = index;
            slots[s]->dir = o.work / ("slot-" + std::to_string(s));
            Prepare(*slots[s], o, pristine);
            Start(*slots[s], o);
        }
        bool running = false;
        for (auto& slot : slots) running = running || slot.has_value();
        if (!running) break;
        // Collect what ended, and what ran too long.
        for (auto& slot : slots) {
            if (!slot) continue;
            Case& c = *slot;
            int wstatus = 0;
            pid_t r = ::waitpid(c.pid, &wstatus, WNOHANG);
            bool killed = false;
            if (r == 0) {
                if (std::chrono::duration<double>(Clock::now() - c.started).count() <= o.timeout) continue;
                ::kill(c.pid, SIGKILL);
                ::waitpid(c.pid, &wstatus, 0);
                killed = true;
            }
            Outcome out = Finish(c, wstatus, killed, o.timeout);
            if (Check(c, out, tallies[c.kind])) {
                Start(c, o);
                continue;
            }
            finishCase(c);
            slot.reset();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!o.keep) fs::remove_all(o.work, ec);

    const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    std::printf("\n%-11s %6s %8s %9s %10s %12s %11s %8s %9s\n", "reader", "cases", "crashes", "over-10s", "data-lost",
                "wrong-status", "unreported", "bad-log", "slowest");
    Tally sum;
    for (Kind k : kAllKinds) {
        if (!tallies.count(k)) continue;
        const Tally& t = tallies[k];
        std::printf("%-11s %6d %8d %9d %10d %12d %11d %8d %8.2fs\n", KindName(k), t.cases, t.crashes, t.slow, t.lost,
                    t.wrongStatus, t.unreported, t.badLog, t.slowest);
        sum.cases += t.cases, sum.crashes += t.crashes, sum.slow += t.slow, sum.lost += t.lost;
        sum.wrongStatus += t.wrongStatus, sum.unreported += t.unreported, sum.badLog += t.badLog;
        sum.slowest = std::max(sum.slowest, t.slowest);
        for (const auto& [m, n] : t.byMutation) sum.byMutation[m] += n;
    }
    std::printf("%-11s %6d %8d %9d %10d %12d %11d %8d %8.2fs\n", "total", sum.cases, sum.crashes, sum.slow, sum.lost,
                sum.wrongStatus, sum.unreported, sum.badLog, sum.slowest);
    std::printf("\nslowest runs:");
    for (Kind k : kAllKinds)
        if (tallies.count(k)) std::printf(" %s %.2fs;", tallies[k].slowestCase.c_str(), tallies[k].slowest);
    std::printf("\nmutations:");
    for (const auto& [m, n] : sum.byMutation) std::printf(" %s %d;", m.c_str(), n);
    std::printf("\n%d of %zu cases failed, %.0f s\n", failures, total, seconds);
    return failures == 0 ? 0 : 1;
}
