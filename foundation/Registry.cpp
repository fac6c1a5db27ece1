// SPDX-License-Identifier: GPL-3.0-or-later
#include "Registry.h"

namespace tessalune {
namespace {

// Formats pattern with the value's name and appends cause unchanged, so "Failed to set data for
// 'Size'" can be followed by ": cannot write ..." or by nothing.
[[noreturn]] void RaiseRegistryError(const char* pattern, const std::string& name,
                                     const std::string& cause = {}) {
  throw ERegistryException(Format(pattern, name.c_str()) + cause);
}

// What a failed write adds to its message: the file the store could not
// write and the system's reason; nothing for any other failure.
std::string WriteFailureCause(const std::exception& error) {
  // Only an EStoreWriteError carries a file name and a system reason; every other exception yields
  // an empty cause, so its message stops after the value's name.
  const auto* refused = dynamic_cast<const EStoreWriteError*>(&error);
  if (!refused) return {};
  return Format(": cannot write \"%s\" (%s)", refused->FileName().c_str(), refused->Reason().c_str());
}

}  // namespace

// hkeyCurrentUser, and any value outside the three enumerators, falls through to the return after
// the switch.
const char* RootKeyName(TRegistryRootKey root) {
  switch (root) {
    case hkeyLocalMachine:
      return "HKEY_LOCAL_MACHINE";
    case hkeyClassesRoot:
      return "HKEY_CLASSES_ROOT";
    case hkeyCurrentUser:
      break;
  }
  return "HKEY_CURRENT_USER";
}

// The store starts on the same root that root_ defaults to, so the two agree before any
// SetRootKey.
TRegistry::TRegistry() : store_(RootKeyName(hkeyCurrentUser)) {}

void TRegistry::SetRootKey(TRegistryRootKey root) {
  // Closing first drops the current path, which belongs to the old root and must not be opened in
  // the new store.
  CloseKey();
  root_ = root;
  store_ = TRegistryStore(RootKeyName(root));
}

bool TRegistry::OpenKey(const std::string& Key, bool CanCreate) {
  openFailure_.clear();
  // An empty Key counts as relative. With a current key it is joined to that key's path, and
  // NormaliseKeyPath then decides the final path; a path it rejects returns false with the current
  // key unchanged.
  const bool relative = Key.empty() || Key[0] != '\\';
  std::string path;
  if (!NormaliseKeyPath(relative && currentPath_ ? *currentPath_ + "\\" + Key : Key, path))
    return false;
  // A plain Load suffices for a key that exists. Only a missing key goes through Update, which
  // re-reads the file under the writer lock. The lambda answers whether the key was still missing,
  // so a key another program created meanwhile causes no write.
  TRegistryData data = store_.Load();
  if (!data.FindKey(path)) {
    if (!CanCreate) return false;
    try {
      data = store_.Update([&](TRegistryData& stored) {
        const bool missing = !stored.FindKey(path);
        stored.CreateKey(path);
        return missing;
      });
    } catch (const std::exception& error) {
      // Kept so that a later Write, which then has no current key, can name the file and reason
      // that refused the creation.
      openFailure_ = WriteFailureCause(error);
      return false;
    }
  }
  currentPath_ = path;
  // current_ becomes a snapshot of the key from this data; later reads do not see other programs'
  // changes until the next open or write.
  TakeKey(data);
  return true;
}

void TRegistry::CloseKey() {
  openFailure_.clear();
  currentPath_.reset();
  current_.reset();
}

// Needs currentPath_ set. A key absent from data gives an empty key with that path, so reads find
// nothing instead of failing.
void TRegistry::TakeKey(const TRegistryData& data) {
  const TRegKey* key = data.FindKey(*currentPath_);
  current_ = key ? *key : TRegKey(*currentPath_);
}

const TRegValue* TRegistry::Find(const std::string& name) const {
  return current_ ? current_->FindValue(name) : nullptr;
}

bool TRegistry::ValueExists(const std::string& Name) const { return Find(Name) != nullptr; }

std::vector<std::string> TRegistry::GetValueNames() const {
  std::vector<std::string> names;
  if (current_)
    for (const TRegValue& value : current_->Values()) names.push_back(value.Name);
  return names;
}

// Unlike ReadInteger, a missing value is not an error here and reads as empty.
std::string TRegistry::ReadString(const std::string& Name) const {
  const TRegValue* value = Find(Name);
  if (!value) return {};
  if (value->Type != TRegDataType::rdString) RaiseRegistryError("Invalid data type for '%s'", Name);
  return value->Text;
}

std::int32_t TRegistry::ReadInteger(const std::string& Name) const {
  const TRegValue* value = Find(Name);
  if (!value) RaiseRegistryError("Failed to get data for '%s'", Name);
  if (value->Type != TRegDataType::rdInteger) RaiseRegistryError("Invalid data type for '%s'", Name);
  return value->Number;
}

bool TRegistry::ReadBool(const std::string& Name) const { return ReadInteger(Name) != 0; }

void TRegistry::Write(const TRegValue& value) {
  if (!currentPath_) RaiseRegistryError("Failed to set data for '%s'", value.Name, openFailure_);
  try {
    // Update re-reads the file under the lock, and CreateKey restores the key if another program
    // removed it. The file is written only when SetValue answers true. The returned contents then
    // refresh the snapshot.
    TakeKey(store_.Update(
        [&](TRegistryData& stored) { return stored.CreateKey(*currentPath_).SetValue(value); }));
  } catch (const std::exception& error) {
    RaiseRegistryError("Failed to set data for '%s'", value.Name, WriteFailureCause(error));
  }
}

void TRegistry::WriteString(const std::string& Name, const std::string& Value) {
  Write(TRegValue{Name, TRegDataType::rdString, Value, 0});
}

void TRegistry::WriteInteger(const std::string& Name, std::int32_t Value) {
  Write(TRegValue{Name, TRegDataType::rdInteger, {}, Value});
}

void TRegistry::WriteBool(const std::string& Name, bool Value) { WriteInteger(Name, Value ? 1 : 0); }

bool TRegistry::DeleteValue(const std::string& Name) {
  if (!currentPath_) return false;
  bool existed = false;
  try {
    TakeKey(store_.Update([&](TRegistryData& stored) {
      TRegKey* key = stored.FindKey(*currentPath_);
      // A missing key or value answers false from the lambda, so nothing is written; a store
      // failure also answers false rather than throwing.
      existed = key && key->DeleteValue(Name);
      return existed;
    }));
  } catch (const std::exception&) {
    return false;
  }
  return existed;
}

}  // namespace tessalune
