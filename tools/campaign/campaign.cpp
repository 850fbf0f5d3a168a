// Plays the whole campaign headlessly, the way a player with a fixed plan would, and prints one
// table per difficulty: each stage's outcome, the army, the crystals spent and won, the balances
// afterwards, the upgrade levels and the battle time. The numbers behind docs/balance.md.
//
//   campaign [--difficulty 0|1|2] [--strategy simple|careful] [--seed N] [--stages FIRST-LAST]
//            [--tries N] [--verbose] [--fit [START_SHARE]]
//
// Without --difficulty it plays Easy, Normal and Hard in turn. A stage lost is refunded (the
// recovery button) and fought again, up to --tries battles in all (default 1: the plan must win
// at the first attempt); a stage still lost ends that difficulty's campaign.
//
// --fit starts every stage's reward at a share of the scene's (default 0.6) and, each time a
// stage is lost twice in a row, goes back one stage, raises that stage's reward by 8 % and plays
// on, never letting a stage pay less than the one before: it prints the smallest such rewards
// with which the plan wins the whole campaign, for the stage table of tools/stagegen.
//
// The plans. Between stages the player buys stat upgrades at the prices of the upgrades screen
// (50 x (level + 1) of each crystal), cheapest level first, in the order attack, HP, defence,
// cool-down, range, within a quarter of the smaller balance. Then it spends the rest on units,
// taking them in the turn of a pattern that fits the stage (more guns and tanks where the
// enemies are armoured), skipping what it cannot pay, until nothing more fits the purse or the
// grid. It places them with the deploy button, which fills the front column from the top down:
// clubs first, then fists, sky tanks, rifles and the shell tanks last.
//   simple:  two patterns, for light and for armoured enemies.
//   careful: keeps the whole start for the first battle (no upgrade before it), has a third
//            pattern for stages with bosses or many rifles, which buys sky tanks to hold the line,
//            and swaps a type for its counterpart of the other crystal when one crystal runs
//            ahead of the other by 30 %.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "CombatManager.h"
#include "GameManager.h"
#include "GridManager.h"
#include "OwnUnits.h"
#include "StageLayouts.h"
#include "Unit.h"
#include "harness/Harness.h"
#include "platform/anim/Animator.h"

namespace {

using GameSave = GameManager::SaveData;

// The plans' names of the own types, in the order of units::kOwnUnits.
enum Type { Club, Rifle, Fist, TankP, TankS, kTypes };
static_assert(kTypes == units::kOwnUnitCount);
const char* Id(Type t) { return units::kOwnUnits[t].id; }
const char* const kDifficulty[] = {"Easy", "Normal", "Hard"};

struct Options {
    int difficulty = -1;
    bool careful = false;
    uint64_t seed = 1;
    int first = 1, last = stages::kStageCount;
    int tries = 1;
    bool verbose = false;
    // Fitting: each stage's reward raised until the plan wins the next stage, from this share
    // of the scenes' rewards.
    bool fit = false;
    float fitStart = 0.6f;
};

struct Outcome {
    int stage = 0;
    bool won = false;
    bool decided = false;  // false: no result within the time limit
    int tries = 0;
    int army[kTypes] = {};
    int spentViolet = 0, spentSky = 0;
    int rewardViolet = 0, rewardSky = 0;
    int violet = 0, sky = 0;  // balances after the battle (and a refund, if lost)
    int levels[5] = {};       // att, hp, def, att_spd, range before the battle
    int upgradeViolet = 0;    // spent on upgrades before this stage
    float seconds = 0;
    int alliesLeft = 0, enemiesLeft = 0, enemies = 0;
    int reports = 0;
    int frozen = 0;
};

class Campaign {
public:
    Campaign(const Options& o, int difficulty) : o_(o), difficulty_(difficulty), h_(HarnessOptions(o)) {}

    static vf::testing::HarnessOptions HarnessOptions(const Options& o) {
        vf::testing::HarnessOptions h;
        h.seed = o.seed;
        return h;
    }

    bool Boot() {
        if (!h_.Boot("Main")) {
            std::fprintf(stderr, "cannot boot Main: %s\n", h_.bootError().c_str());
            return false;
        }
        h_.Step();
        if (!GameManager::Instance || !GameManager::Instance->saveData) return false;
        Save().difficulty = difficulty_;
        Save().difficulty_selected = true;
        return true;
    }

    // Rewards paid for a victory, by stage; a stage not listed pays its scene's.
    std::map<int, std::pair<int, int>> rewards;
    GameSave Snapshot() { return Save(); }
    void Restore(const GameSave& s) { Save() = s; }
    std::pair<int, int> SceneReward(int stage) {
        auto it = sceneRewards_.find(stage);
        return it == sceneRewards_.end() ? std::pair<int, int>{0, 0} : it->second;
    }

    Outcome Play(int stage) {
        Outcome out;
        out.stage = stage;
        out.upgradeViolet = BuyUpgrades(stage);
        const GameSave& s = Save();
        const int levels[5] = {s.upgrade_att, s.upgrade_hp, s.upgrade_def, s.upgrade_att_spd, s.upgrade_range};
        std::copy(std::begin(levels), std::end(levels), out.levels);
        for (int attempt = 1; attempt <= o_.tries; ++attempt) {
            out.tries = attempt;
            Fight(stage, out);
            if (out.won || !out.decided) break;
            // Lost: the one refund of this battle, then home and once more.
            if (CombatManager* cm = Manager()) cm->RecoverLostCrystals();
            out.violet = Save().violetCrystal;
            out.sky = Save().skyCrystal;
        }
        return out;
    }

private:
    GameSave& Save() { return *GameManager::Instance->saveData; }
    CombatManager* Manager() { return h_.Get<CombatManager>("CombatManager"); }

    // Upgrades between stages, at the upgrade screen's prices.
    int BuyUpgrades(int stage) {
        GameSave& s = Save();
        // The careful player keeps the whole start for the first battle.
        if (o_.careful && stage == 1) return 0;
        const float share = 0.25f;
        int* order[] = {&s.upgrade_att, &s.upgrade_hp, &s.upgrade_def, &s.upgrade_att_spd, &s.upgrade_range};
        int spent = 0;
        const float budget = share * float(std::min(s.violetCrystal, s.skyCrystal));
        for (;;) {
            int* best = nullptr;
            for (int* level : order)
                if (*level < units::kMaxUpgrade && (!best || *level < *best)) best = level;
            if (!best) break;
            int price = 50 * (*best + 1);
            if (float(spent + price) > budget) break;
            *best += 1;
            s.violetCrystal -= price;
            s.skyCrystal -= price;
            s.spent_violetCrystal += price;
            s.spent_skyCrystal += price;
            spent += price;
        }
        GameManager::Instance->SaveProgress();
        return spent;
    }

    // The pattern the plan buys in for this stage's enemies.
    std::vector<Type> Pattern(const CombatManager& cm) {
        int armoured = 0, heavy = 0, ranged = 0, bosses = 0;
        for (const auto& ref : cm.combatInfo.enemies) {
            const Unit::UnitStat& u = ref->unitStat;
            armoured += u.def >= 5;
            heavy += u.def >= 9;
            ranged += u.range >= 4;
            bosses += u.max_hp >= 1000;
        }
        const int n = int(cm.combatInfo.enemies.size());
        if (o_.careful && (bosses > 0 || ranged * 4 >= n))
            return {Fist, TankS, Rifle, Rifle, TankP, Fist, Rifle, TankS, Club};
        if (heavy * 5 >= n || armoured * 2 >= n) return {Fist, Rifle, TankS, Rifle, TankP, Fist, Rifle, Club};
        return {Fist, Club, Club, Rifle, Club, Fist, Rifle, TankS};
    }

    bool Affordable(Type t, int violet, int sky) {
        const auto& c = GameManager::Instance->characters.at(Id(t));
        return violet >= c.price_violet && sky >= c.price_sky;
    }

    void Fight(int stage, Outcome& out) {
        const std::string name = "Stage_" + std::to_string(stage);
        size_t reportsBefore = h_.crashReports().size();
        h_.LoadScene(name);
        h_.Step();
        CombatManager* cm = Manager();
        GridManager* grid = GridManager::Instance.get();
        if (!cm || !grid) {
            std::fprintf(stderr, "%s has no battle manager or grid\n", name.c_str());
            return;
        }
        sceneRewards_[stage] = {cm->reward_violet, cm->reward_sky};
        if (auto it = rewards.find(stage); it != rewards.end()) {
            cm->combatInfo.reward_violet = it->second.first;
            cm->combatInfo.reward_sky = it->second.second;
        }
        out.rewardViolet = cm->combatInfo.reward_violet;
        out.rewardSky = cm->combatInfo.reward_sky;
        // The purchase, by the pattern, as far as the balances go.
        std::vector<Type> pattern = Pattern(*cm);
        int violet = Save().violetCrystal, sky = Save().skyCrystal;
        int cells = grid->gridWidth * grid->gridHeight;
        std::vector<Type> buy;
        int widths[kTypes];
        for (int t = 0; t < kTypes; ++t) {
            auto it = grid->UnitPrefabsDict.find(Id(Type(t)));
            widths[t] = it == grid->UnitPrefabsDict.end() ? 1 : Unit::ReadTemplateValues(*it->second).width;
        }
        for (size_t i = 0, misses = 0; misses < pattern.size(); ++i) {
            Type t = pattern[i % pattern.size()];
            // The careful player spends the crystal there is more of: a club for a fist, a shell
            // tank for a sky tank, and the other way round.
            if (o_.careful) {
                bool violetHeavy = t == Club || t == TankP, skyHeavy = t == Fist || t == TankS;
                if ((skyHeavy && violet > 13 * sky / 10) || (violetHeavy && sky > 13 * violet / 10))
                    t = t == Club ? Fist : t == Fist ? Club : t == TankP ? TankS : TankP;
            }
            const int width = widths[t];
            const auto& c = GameManager::Instance->characters.at(Id(t));
            if (Affordable(t, violet, sky) && cells >= width) {
                buy.push_back(t);
                violet -= c.price_violet;
                sky -= c.price_sky;
                cells -= width;
                misses = 0;
            } else {
                ++misses;
            }
        }
        // In the order of the deploy button's cells, from the top of the front column down:
        // the clubs, the fists, the shotgun tanks, the rifles, the shell tanks.
        const int rank[kTypes] = {0, 3, 1, 4, 2};
        std::stable_sort(buy.begin(), buy.end(), [&](Type a, Type b) { return rank[a] < rank[b]; });
        for (int& n : out.army) n = 0;
        for (Type t : buy) {
            cm->SelectUnit(Id(t), cm->UnitButtonImages[size_t(t)].get());
            size_t before = cm->combatInfo.allies.size();
            grid->SpawnUnit();
            if (cm->combatInfo.allies.size() > before) ++out.army[t];
        }
        out.spentViolet = cm->combatInfo.spent_violet;
        out.spentSky = cm->combatInfo.spent_sky;
        out.enemies = int(cm->combatInfo.enemies.size());
        h_.Step();
        cm->CombatStart();
        out.decided = out.won = false;
        out.seconds = 0;
        if (!cm->combatInfo.combat_start) {
            std::fprintf(stderr, "%s: the battle did not start (no units bought)\n", name.c_str());
            return;
        }
        const float dt = h_.frameDelta();
        const float limit = 400;
        while (out.seconds < limit && !(cm->ResultsPanel && cm->ResultsPanel->activeSelf())) {
            h_.Step();
            if (cm->combatInfo.combat_start) out.seconds += dt;
            out.frozen += Frozen(*cm);
        }
        out.decided = cm->ResultsPanel && cm->ResultsPanel->activeSelf();
        out.won = out.decided && !CombatManager::AliveCheck(cm->combatInfo.enemies);
        out.alliesLeft = out.enemiesLeft = 0;
        for (const auto& u : cm->combatInfo.allies) out.alliesLeft += !u->unitStat.is_dead;
        for (const auto& u : cm->combatInfo.enemies) out.enemiesLeft += !u->unitStat.is_dead;
        out.violet = Save().violetCrystal;
        out.sky = Save().skyCrystal;
        out.reports += int(h_.crashReports().size() - reportsBefore);
        if (o_.verbose)
            for (size_t i = reportsBefore; i < h_.crashReports().size(); ++i)
                std::fprintf(stderr, "  report: %s\n", h_.crashReports()[i].message.c_str());
    }

    // Living units attacking outside an attack animation: they would never move again.
    static int Frozen(CombatManager& cm) {
        int n = 0;
        for (const auto* list : {&cm.combatInfo.allies, &cm.combatInfo.enemies})
            for (const auto& ref : *list) {
                Unit* u = ref.get();
                if (!u || u->unitStat.is_dead || !u->isAttacking()) continue;
                auto* a = u->GetComponent<platform::Animator>();
                if (!a || a->currentStateName().substr(0, 6) != "Attack") ++n;
            }
        return n;
    }

    Options o_;
    int difficulty_;
    vf::testing::Harness h_;
    std::map<int, std::pair<int, int>> sceneRewards_;
};

bool ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--difficulty") {
            o.difficulty = std::atoi(value());
        } else if (a == "--strategy") {
            std::string s = value();
            if (s != "simple" && s != "careful") return false;
            o.careful = s == "careful";
        } else if (a == "--seed") {
            o.seed = std::strtoull(value(), nullptr, 10);
        } else if (a == "--stages") {
            if (std::sscanf(value(), "%d-%d", &o.first, &o.last) != 2) return false;
        } else if (a == "--tries") {
            o.tries = std::max(1, std::atoi(value()));
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--fit") {
            o.fit = true;
            if (i + 1 < argc && argv[i + 1][0] != '-') o.fitStart = float(std::atof(argv[++i]));
        } else {
            return false;
        }
    }
    return o.difficulty >= -1 && o.difficulty <= 2 && o.first >= 1 && o.last <= stages::kStageCount && o.first <= o.last;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseArgs(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: campaign [--difficulty 0|1|2] [--strategy simple|careful] [--seed N] "
                     "[--stages FIRST-LAST] [--tries N] [--verbose] [--fit [START_SHARE]]\n");
        return 2;
    }
    bool allWon = true;
    for (int d = 0; d <= 2; ++d) {
        if (o.difficulty >= 0 && d != o.difficulty) continue;
        Campaign campaign(o, d);
        if (!campaign.Boot()) return 1;
        std::printf("\n%s, %s plan, seed %llu%s\n\n", kDifficulty[d], o.careful ? "careful" : "simple",
                    static_cast<unsigned long long>(o.seed), o.fit ? ", fitting the rewards" : "");
        std::printf("| stage | result | tries | club | fist | rifle | tankP | tankS | spent V/S | upgrades V | "
                    "levels a/h/d/c/r | reward V/S | after V/S | left own/enemy | time s |\n");
        std::printf("| --- | --- | --- | --- | --- | --- | --- | --- | --- | --- | --- | --- | --- | --- | --- |\n");
        int frozen = 0, reports = 0, rounds = 0;
        std::map<int, GameSave> before;
        std::map<int, Outcome> results;
        std::map<int, bool> retried;
        bool won = true;
        for (int stage = o.first; stage <= o.last;) {
            if (!before.count(stage)) before[stage] = campaign.Snapshot();
            campaign.Restore(before[stage]);
            if (o.fit && !campaign.rewards.count(stage) && stage > 0) {
                // The scene's reward is known once the stage has been loaded; start from a share.
                Outcome probe = campaign.Play(stage);
                (void)probe;
                campaign.Restore(before[stage]);
                auto r = campaign.SceneReward(stage);
                campaign.rewards[stage] = {int(float(r.first) * o.fitStart) / 10 * 10,
                                           int(float(r.second) * o.fitStart) / 10 * 10};
            }
            // A later stage never pays less than an earlier one.
            if (o.fit && campaign.rewards.count(stage - 1)) {
                auto& here = campaign.rewards[stage];
                const auto& prev = campaign.rewards[stage - 1];
                here = {std::max(here.first, prev.first), std::max(here.second, prev.second)};
            }
            Outcome r = campaign.Play(stage);
            if (o.verbose) std::fprintf(stderr, "stage %d %s left %d/%d reward %d lv %d V %d S %d\n", stage, r.won ? "won" : "lost", r.alliesLeft, r.enemiesLeft, r.rewardViolet, r.levels[0], r.spentViolet, r.spentSky);
            frozen += r.frozen;
            reports += r.reports;
            results[stage] = r;
            if (r.won) {
                before.erase(stage + 1);
                ++stage;
                continue;
            }
            // One loss may be bad luck: the same stage again before anything is paid more.
            if (o.fit && !retried[stage]) {
                retried[stage] = true;
                continue;
            }
            retried[stage] = false;
            if (!o.fit || stage == o.first || ++rounds > 400) {
                won = false;
                break;
            }
            // Not enough to win here: the stage before pays more.
            auto& prev = campaign.rewards[stage - 1];
            prev.first = (prev.first * 108 / 100 + 9) / 10 * 10;
            prev.second = (prev.second * 108 / 100 + 9) / 10 * 10;
            --stage;
        }
        for (auto& [stage, r] : results) {
            if (stage > o.last) continue;
            std::printf("| %d | %s | %d | %d | %d | %d | %d | %d | %d/%d | %d | %d/%d/%d/%d/%d | %d/%d | %d/%d | %d/%d of %d | %.0f |\n",
                        stage, !r.decided ? "none" : r.won ? "won" : "lost", r.tries, r.army[Club], r.army[Fist],
                        r.army[Rifle], r.army[TankP], r.army[TankS], r.spentViolet, r.spentSky, r.upgradeViolet,
                        r.levels[0], r.levels[1], r.levels[2], r.levels[3], r.levels[4], r.rewardViolet, r.rewardSky,
                        r.violet, r.sky, r.alliesLeft, r.enemiesLeft, r.enemies, double(r.seconds));
            if (!r.won) break;
        }
        std::printf("\nfrozen-unit frames: %d, crash reports: %d\n", frozen, reports);
        if (o.fit) {
            std::printf("fitted rewards (violet, sky):");
            for (auto& [stage, r] : campaign.rewards) std::printf(" %d:%d/%d", stage, r.first, r.second);
            std::printf("\n");
        }
        if (!won || frozen || reports) allWon = false;
        std::fflush(stdout);
    }
    return allWon ? 0 : 1;
}
