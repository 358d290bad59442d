#pragma once

namespace quillon::adweave {

// Tenjin attribution: present in the package, without fields or operations; no attribution
// service is wired in this game.
class AW_Tenjin {};

}  // namespace quillon::adweave
