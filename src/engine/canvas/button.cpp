/*
 * Answers a click in a fixed order: the method named in the layout, then the onClick listeners,
 * then the click sound. A count shared by all buttons is raised meanwhile, which is what
 * AnyClicking reads.
 */
#include "engine/canvas/button.h"

#include "engine/core/log.h"

namespace velmora {
namespace {

Action<> clickSoundHook;
int clicksAnswered = 0;

}  // namespace

void Button::DescribeFields(FieldBuilder<Button> fields) {
  Selectable::DescribeFields(fields);
  fields.Add("onClick", &Button::_method).Add("target", &Button::_target).Add("silent", &Button::_silent);
}

void Button::SetClickSoundHook(Action<> hook) { clickSoundHook = std::move(hook); }
void Button::PlayClickSound() { clickSoundHook(); }

void Button::Click() {
  if (!IsInteractable()) return;
  // The destructor lowers the count even if a listener throws. A count, unlike a flag, stays right
  // when one click sets off another inside it.
  struct Answering {
    Answering() { ++clicksAnswered; }
    ~Answering() { --clicksAnswered; }
    Answering(const Answering&) = delete;
    Answering& operator=(const Answering&) = delete;
  } answering;
  if (!_method.empty()) CallBoundMethod();
  onClick();
  // Read after the listeners, so one that calls SetSilent affects this very click.
  if (!_silent) PlayClickSound();
}

bool Button::AnyClicking() { return clicksAnswered > 0; }

void Button::OnPointerClick(const PointerEvent&) { Click(); }

// Looked up at each click: a window's controller is attached after its layout is made.
void Button::CallBoundMethod() {
  for (Node* node = _target ? _target.Get() : &OwnNode(); node; node = node->ParentPointer()) {
    if (node->CallMethod(_method)) return;
  }
  EngineErrors::Report("{}: nothing above the button has a method \"{}\"", OwnNode().Path(), _method);
}

}  // namespace velmora
