#pragma once

namespace vrexa::standin {

// Makes "sqlite:PATH" in the data layer's "Database" parameter open the stand-in database at PATH.
// Each program that offers the stand-in calls it as it starts (explicitly: a registration left to
// a static object's constructor would be dropped from a static build's link).
void registerBackend();

}  // namespace vrexa::standin
