#pragma once

namespace quillon::lumen {

// Registers the framework's templates with the current process's resources; the game calls it at
// start-up.
void RegisterFrameworkTemplates();

}  // namespace quillon::lumen
