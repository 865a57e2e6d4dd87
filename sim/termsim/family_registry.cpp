/*
 * Keeps device families in the order they were added and looks them up by name. builtin_families
 * builds the one shared registry on first use, in the order card, clock, panel, fingerprint, so
 * the card family is the default for devices named without a family.
 */
#include <stdexcept>

#include "sim/termsim/card_family.h"
#include "sim/termsim/clock_family.h"
#include "sim/termsim/family.h"
#include "sim/termsim/fingerprint_family.h"
#include "sim/termsim/panel_family.h"

namespace velsim::termsim {

void FamilyRegistry::add(std::unique_ptr<Family> family) {
  // A null family is rejected, and so is one whose name find already knows, so names stay unique.
  if (!family || find(family->name())) throw std::invalid_argument("family registered twice or null");
  families_.push_back(std::move(family));
}

const Family* FamilyRegistry::find(std::string_view name) const {
  for (const auto& family : families_) {
    if (family->name() == name) return family.get();
  }
  return nullptr;
}

const Family& FamilyRegistry::default_family() const {
  if (families_.empty()) throw std::logic_error("no device family registered");
  return *families_.front();
}

const FamilyRegistry& builtin_families() {
  // A function-local static is initialised once, on the first call, and the language makes that
  // initialisation safe when threads race for it.
  static const FamilyRegistry families = [] {
    FamilyRegistry registry;
    register_card_family(registry);
    register_clock_family(registry);
    register_panel_family(registry);
    register_fingerprint_family(registry);
    return registry;
  }();
  return families;
}

}  // namespace velsim::termsim
