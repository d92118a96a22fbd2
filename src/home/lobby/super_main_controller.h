#pragma once

#include <string_view>

#include "economy/core/resource_id.h"
#include "engine/scene/component.h"

namespace velmora {

class UIHomeMainController;

// What the lobby asks of its views and side bars.
class IMainController {
 public:
  virtual ~IMainController() = default;

  virtual void Init(const Ref<UIHomeMainController>& owner) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool IsShow() const = 0;
  // Counts a bar down from what the wallet holds, so it is called before the spending.
  virtual void MoneyAnim(ResourceId resId, int subNum, float time) = 0;
  virtual void InitMoney(ResourceId resId, int money) = 0;
  // For side bars: the entries that show, and how many must fit.
  virtual int GetChildCount() = 0;
  virtual void AdjustShowArea(int childCount) = 0;
};

// The base of the views and side bars. Its Awake runs before it is given its owner.
class SuperMainController : public Component, public IMainController {
 public:
  // The room that one side-bar entry takes.
  static constexpr int childHeight = 172;
  // Where a view stands while it shows, and where it is parked while it does not.
  static constexpr Vec2 showPosition{0, 0};
  static constexpr Vec2 hidePosition{10000, 10000};

  void Init(const Ref<UIHomeMainController>& owner) override;
  void Show() override {}
  void Hide() override {}
  bool IsShow() const override { return OwnNode().ActiveSelf(); }
  void MoneyAnim(ResourceId /*resId*/, int /*subNum*/, float /*time*/) override {}
  void InitMoney(ResourceId /*resId*/, int /*money*/) override {}
  int GetChildCount() override { return 0; }
  void AdjustShowArea(int /*childCount*/) override {}

  Ref<Node> FindObj(std::string_view path, Node* parent = nullptr) const;
  bool TryGetItem(std::string_view key, Ref<Node>& node, Node* parent = nullptr) const;
  // These report what is missing and give an empty Ref.
  Ref<Node> GetItem(std::string_view key, Node* parent = nullptr) const;
  template <class T>
  Ref<T> GetItem(Node* node) const {
    const Ref<T> component = node ? node->Get<T>() : nullptr;
    if (node && !component) ReportNoComponent(*node, ClassOf<T>().name);
    return component;
  }
  template <class T>
  Ref<T> GetItem(std::string_view key, Node* parent = nullptr) const {
    return GetItem<T>(GetItem(key, parent));
  }

  Ref<UIHomeMainController> mainController;

 protected:
  // A view that is not wanted stays active, and is parked out of sight.
  void MoveIntoSight(bool inSight);

 private:
  void ReportNoComponent(const Node& node, std::string_view type) const;
};

}  // namespace velmora
