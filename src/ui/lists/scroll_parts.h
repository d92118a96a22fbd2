#pragma once

#include "ui/lists/circle_list_view.h"
#include "ui/lists/page_glide.h"

namespace velmora {

// Makes a horizontal ScrollView turn a page at a time.
class UIPageable : public Component, public DragHandler {
 public:
  void Init(ScrollView* scroll, int cellCount, int initIndex);
  void GotoPage(int index, float smooting = PageGlide::kUsualSpeed);
  bool Moving() const { return _isDrag || _glide.IsRunning(); }

  void OnBeginDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent& event) override;

  Action<> OnBeginDragDelegate;
  Action<> OnEndDragDelegate;
  // When the glide to another page has ended.
  Action<int> DelegatePageChanged;

 private:
  void Update() override;

  Ref<ScrollView> _scroll;
  PageGlide _glide;
  int _pageCount = 0;
  int _currentPageIndex = 0;
  bool _pageChanged = false;
  bool _isDrag = false;
  float _startDragHorizontal = 0;
};

// A slot of a long layout, which holds a child only while it lies inside a region of the world. All slots share one
// pool, whatever their templates.
class UIReuseable : public Component {
 public:
  void Init(Node* childTemplate, Rect availableRect, Action<Ref<Node>> initChild);
  static Ref<Node> GetReusedCell(Node& childTemplate, Node& parent);
  static void ClearPool();

 private:
  void FixedUpdate() override;

  Ref<Node> _child;
  Ref<Node> _template;
  Rect _availableRect;
  Action<Ref<Node>> _initChild;
  float _delayCheckDelta = 0.1f;
};

// Hides `firstChild`, or else its child "RenderNode", while its node's collider is out of the interface camera's view.
class UIRenderVisible : public Component {
 public:
  FIELDS(UIRenderVisible, _firstChild);

  // Shows it for five seconds, wherever it is.
  void ForceActive();

 private:
  void Start() override;
  Routine Check(float afterSeconds);

  Ref<Node> _firstChild;
  RoutineHandle _checking;
};

// Tells of the drags of the ScrollView beside it.
class ScrollRectListener : public Component, public DragHandler {
 public:
  void AddEvent(Action<> onBeginDrag, Action<> onEndDrag);

  void OnBeginDrag(const PointerEvent& event) override { _onBeginDrag(); }
  void OnEndDrag(const PointerEvent& event) override { _onEndDrag(); }

 private:
  Action<> _onBeginDrag;
  Action<> _onEndDrag;
};

// Hides the left arrow of a carousel of six pages on the first, and the right one on the last.
class LRGameObjectLogic : public Component {
 public:
  FIELDS(LRGameObjectLogic, _leftObj, _rightObj, _carousel);
  METHODS(LRGameObjectLogic, But_Left, But_Right);

  void UpdateUI();
  void But_Left() { ReadPage(); }
  void But_Right() { ReadPage(); }

 private:
  void Awake() override { UpdateUI(); }
  void ReadPage();

  int _index = 0;
  Ref<Node> _leftObj;
  Ref<Node> _rightObj;
  Ref<CircleListView> _carousel;
};

void RegisterLists();

}  // namespace velmora
