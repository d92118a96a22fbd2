/*
 * Keeps the answering functions of each query by name and calls them in the order they were added.
 * The functions are stored without their type, so a name accepts one signature at a time.
 */
#include "framework/events/events_filter.h"

#include <stdexcept>

#include "framework/core/debug_util.h"

namespace velmora {

void EventsFilter::Add(std::string_view evt, Answerer answerer, bool forceClear) {
  if (evt.empty() || !answerer.body) return;
  std::vector<Answerer>& answerers = _answerers[std::string(evt)];
  // Functions whose owner has ended are dropped first, so they cannot block a new signature.
  std::erase_if(answerers, [forceClear](const Answerer& held) { return forceClear || held.body->owner.Ended(); });
  // Comparing with the first is enough, as each later one had to match it to get in.
  if (!answerers.empty() && answerers.front().function.type() != answerer.function.type()) {
    throw std::invalid_argument("The query " + std::string(evt) + " is answered by functions of another signature");
  }
  answerers.push_back(std::move(answerer));
}

void EventsFilter::Remove(std::string_view evt, const detail::CallbackBody* body) {
  const auto found = _answerers.find(evt);
  if (found == _answerers.end()) return;
  std::vector<Answerer>& answerers = found->second;
  // Searched from the back, so of several equal entries the one added last goes.
  const auto last = std::find_if(answerers.rbegin(), answerers.rend(),
                                 [body](const Answerer& held) { return detail::SameCallback(held.body.get(), body); });
  // The base of a reverse iterator points one element further on, hence the step before
  // converting.
  if (last != answerers.rend()) answerers.erase(std::next(last).base());
  if (answerers.empty()) _answerers.erase(found);
}

void EventsFilter::Ask(std::string_view evt, const std::function<void(const std::any&)>& ask) const {
  const auto found = _answerers.find(evt);
  if (found == _answerers.end()) return;
  try {
    // A copy, because an answering function may add or remove others.
    for (const Answerer& answerer : std::vector(found->second)) {
      // An owner may also go while the copy is being worked through, so each is checked just
      // before its call.
      if (answerer.body->owner.Address()) ask(answerer.function);
    }
  } catch (const std::exception& error) {
    DebugUtil::ReportException("[ApplyFilter] : ", error);
  }
}

}  // namespace velmora
