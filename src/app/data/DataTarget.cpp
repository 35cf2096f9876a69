/*
 * Returns the life cycle's current project when one was given, else the store.
 */
#include "app/data/DataTarget.h"

#include "app/session/Prjinout.h"

namespace mz {

Project& DataTarget::project() const {
  return life_ ? life_->project() : *store_;
}

}  // namespace mz
