// orbchain-store FILE KEY...: prints "KEY VALUE" for each key, its whole-number value as the game reads it
// from the protected store (0 when absent). Exit codes: 0 printed, 1 the store could not be opened, 2 usage.
#include <iostream>
#include <memory>
#include <string>

#include "host/Installation.h"
#include "host/Store.h"
#include "platform/store/KeyValueStore.h"
#include "progress/CProtectedPrefs.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: orbchain-store FILE KEY...\n";
    return 2;
  }
  try {
    std::unique_ptr<eng::KeyValueStore> store = host::OpenStore(std::filesystem::path(argv[1]));
    host::Installation installation({.store = store.get()});
    for (int i = 2; i < argc; ++i) std::cout << argv[i] << ' ' << Brivel::CProtectedPrefs::GetInt(argv[i]) << '\n';
  } catch (const eng::StoreError& error) {
    std::cerr << "orbchain-store: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
