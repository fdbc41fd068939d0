/*
 * Answers questions about the level sets by scanning kLevelSets in order. The pointers returned
 * lead into that constant table, so they stay valid for the whole run and must not be freed.
 */
#include "levels/LevelSets.h"

namespace levelfile {

const LevelSet* findSet(std::string_view name) {
    for (const LevelSet& set : kLevelSets)
        if (name == set.name) return &set;
    return nullptr;
}

bool isDeepSet(std::string_view name) {
    const LevelSet* set = findSet(name);
    // An unknown name gives false, just as an easy set does.
    return set && set->group == Group::deep;
}

std::vector<const LevelSet*> setsOf(Group group) {
    std::vector<const LevelSet*> sets;
    for (const LevelSet& set : kLevelSets)
        if (set.group == group) sets.push_back(&set);
    return sets;
}

std::vector<std::string> namesOf(Group group) {
    std::vector<std::string> names;
    for (const LevelSet* set : setsOf(group)) names.emplace_back(set->name);
    return names;
}

std::string pieceRangeLabel(const LevelSet& set) {
    return std::to_string(set.minPieces) + " ~ " + std::to_string(set.maxPieces);
}

}  // namespace levelfile
