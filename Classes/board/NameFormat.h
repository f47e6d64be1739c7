#pragma once
// Animation and picture names built from table patterns. The tables come from files, so their
// patterns are never used as printf formats; names keep the 63-character limit they always had.

#include <string>

/// The longest name an animation, movement or picture may have.
constexpr std::size_t kMaxNameLength = 63;

/// pattern with every "%d" replaced by value and "%%" by "%", cut to kMaxNameLength (one log line
/// when cut). Any other '%' is kept as it stands.
std::string fillNumberPattern(const std::string& pattern, int value);

/// name cut to kMaxNameLength (one log line when cut).
std::string boundedName(std::string name);

/// base + "_" + suffix (the "%s_%s" names), cut to kMaxNameLength (one log line when cut).
std::string joinName(const std::string& base, const std::string& suffix);
