#include "app/StoredKeys.h"

#include "engine/base/SettingsStore.h"

namespace keys {

std::string setProgressKey(const std::string& setName) { return setName; }
std::string saveFishKey(const std::string& setName) { return "SAVE_FISH_" + setName; }
std::string dailyDayKey(const std::string& difficulty) { return difficulty + "DailyDay"; }
std::string achievementProgressKey(const std::string& id) { return "progress_" + id; }
std::string achievementStateKey(const std::string& id) { return "achive_" + id; }

}  // namespace keys

namespace saved {

using eng::SettingsStore;

bool get(keys::BoolKey key) { return SettingsStore::instance().getBool(key.name, key.fallback); }
int get(keys::IntKey key) { return SettingsStore::instance().getInt(key.name, key.fallback); }
bool set(keys::BoolKey key, bool value) { return SettingsStore::instance().setBool(key.name, value); }
bool set(keys::IntKey key, int value) { return SettingsStore::instance().setInt(key.name, value); }
bool getBool(const std::string& key, bool fallback) { return SettingsStore::instance().getBool(key, fallback); }
int getInt(const std::string& key, int fallback) { return SettingsStore::instance().getInt(key, fallback); }
bool setBool(const std::string& key, bool value) { return SettingsStore::instance().setBool(key, value); }
bool setInt(const std::string& key, int value) { return SettingsStore::instance().setInt(key, value); }

}  // namespace saved
