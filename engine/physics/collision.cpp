/*
 * Gives checked access to a collision's contacts; an index equal to the count already throws, as
 * does any index when the list is empty.
 */
#include "engine/physics/collision.h"

#include <fmt/format.h>

#include "engine/core/errors.h"

namespace engine {

const ContactPoint& Collision::GetContact(size_t index) const {
    if (index >= contacts.size()) {
        throw IndexError(fmt::format("contact {} does not exist ({} contacts)", index, contacts.size()));
    }
    return contacts[index];
}

}  // namespace engine
