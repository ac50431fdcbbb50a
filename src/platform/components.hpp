#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/assets.hpp"
#include "platform/math.hpp"
#include "platform/scene_object.hpp"

namespace furrow {

// Argument a button binding passes to its handler; sliders pass their value as a float.
using HandlerArg = std::variant<std::monostate, int, float, std::string>;

// A button or slider binding: a handler, by exact name, of a behaviour on `target`.
// `className` narrows the search where two behaviours share a handler name.
struct Binding {
    SceneObject target;
    std::string handler;
    HandlerArg arg;
    std::string className;
};

enum class FreezeAxes : std::uint8_t {
    None = 0,
    PositionX = 1,
    PositionY = 2,
    PositionZ = 4,
    RotationX = 8,
    RotationY = 16,
    RotationZ = 32,
    All = 63,
};

struct RigidBodyData {
    float mass = 1.0f;
    bool kinematic = false;
    std::uint8_t frozen = 0;  // FreezeAxes bits
    Vec3 velocity;
    Vec3 angularVelocity;
};

enum class ColliderShape : std::uint8_t { Box, Sphere, Capsule, Mesh, HeightField };

struct ColliderData {
    ColliderShape shape = ColliderShape::Box;
    Vec3 center;
    Vec3 size{1, 1, 1};  // box: full extents; sphere: x is the radius; capsule: x radius, y height
    bool isTrigger = false;
    std::string mesh;  // mesh or height-field asset for those shapes
};

struct WheelColliderData {
    float radius = 0.5f;
    float suspension = 0.3f;
    Vec3 center;
    float steerAngle = 0.0f;  // degrees
    bool grounded = false;
};

struct UiTextData {
    std::string text;
    Font font;
    Color color;
    float fontSize = 32.0f;
};

struct ButtonData {
    bool interactable = true;
    std::vector<Binding> onClick;
    // One of a set of options, the one in force being the one that cannot be pressed: drawn
    // chosen rather than greyed out while not interactable.
    bool choice = false;
};

struct SliderData {
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 0.0f;
    std::vector<Binding> onValueChanged;
    bool interactable = true;  // false for a bar the game fills, which no pointer may move
};

struct AudioSourceData {
    AudioClip clip;
    float volume = 1.0f;
    bool loop = false;
    std::vector<AudioClip> pendingOneShots;  // drained by the audio system each frame
    std::uint32_t oneShotsPlayed = 0;
};

struct AnimatorData {
    bool enabled = false;
    std::string clip;
    float time = 0.0f;
};

struct Material {
    Color color;
    Texture2D mainTexture;
    Vec2 mainTextureOffset;  // "_MainTex" offset
    Vec2 mainTextureScale{1, 1};
};

struct RendererData {
    bool enabled = true;
    std::string mesh;
    std::vector<Material> materials;
};

struct TerrainLayer {
    Texture2D diffuseTexture;
    Vec2 tileSize{15, 15};
};

struct TerrainData {
    std::vector<TerrainLayer> layers;
};

struct CameraData {
    float fieldOfView = 60.0f;
    int depth = 0;
};

// The enable switch of the simple car controller that drives a vehicle.
struct DriveControllerData {
    bool enabled = true;
};

// How far behind and how high the vehicle package's chase camera keeps from this vehicle.
struct ChaseCameraConfigData {
    float distance = 8.0f;
    float height = 5.0f;
};

// The vehicle the chase camera on this camera object follows; game code may turn it to another.
struct ChaseCameraData {
    SceneObject target;
};

// The vehicle package's controller settings on a tractor that game code may change.
struct VehicleControllerData {
    float engineTorque = 2500.0f;
    // Per second of its speed, how hard the ground holds the vehicle back (mud) in the next
    // physics step; the package spends it on that step, so ground that no longer holds it lets go.
    float groundDrag = 0.0f;
};

// A camera that circles and follows its look-at target.
struct OrbitCameraData {
    Transform target;
    float distance = 12.0f;
    float height = 5.0f;
};

// UI layout relative to the parent rectangle (the canvas at the top), in reference pixels.
struct RectData {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 size{100, 100};
};

struct ImageData {
    Color color;
    Texture2D sprite;
};

// A top-down map of the ground round the vehicle in play, north (+z) up, drawn by the engine in
// the element's rect over its image: the areas and places that `marks` tag, the way from the
// vehicle to the next place to reach and on along the route, and the vehicle as an arrowhead.
struct MinimapMark {
    std::string tag;
    Color color;
    bool area = true;  // the object's box collider seen from above; false: a dot at its place
};

struct MinimapData {
    std::vector<SceneObject> vehicles;  // the first active one is at the centre
    float range = 80.0f;                // metres from the centre to the edge
    // The next place to reach, which the game sets; drawn at the edge while it is off the map.
    SceneObject next;
    // The route: the children of the active object of this name, in order, from the first one
    // that is lit on.
    std::string route = "CheckPoints";
    Color routeColor{1, 1, 1, 0.85f};
    Color nextColor{1, 0.2f, 0.8f, 1};
    Color vehicleColor{1, 1, 1, 1};
    std::vector<MinimapMark> marks;
};

struct CanvasData {
    Vec2 referenceSize{1280, 720};
    int sortOrder = 0;
};

// Everything an object can carry besides its transform and behaviours.
struct Components {
    std::optional<RigidBodyData> rigidBody;
    std::vector<ColliderData> colliders;
    std::optional<WheelColliderData> wheelCollider;
    std::optional<UiTextData> text;
    std::optional<ButtonData> button;
    std::optional<SliderData> slider;
    std::optional<AudioSourceData> audioSource;
    std::optional<AnimatorData> animator;
    std::optional<RendererData> renderer;
    std::optional<TerrainData> terrain;
    std::optional<CameraData> camera;
    std::optional<DriveControllerData> driveController;
    std::optional<OrbitCameraData> orbitCamera;
    std::optional<ChaseCameraConfigData> chaseCameraConfig;
    std::optional<ChaseCameraData> chaseCamera;
    std::optional<VehicleControllerData> vehicleController;
    std::optional<RectData> rect;
    std::optional<ImageData> image;
    std::optional<CanvasData> canvas;
    std::optional<MinimapData> minimap;
};

// Handles to one component of an object: each operation does nothing when the object is gone
// or lacks the component.
template <class Data, std::optional<Data> Components::*Member>
class ComponentHandle {
public:
    ComponentHandle() = default;
    explicit ComponentHandle(SceneObject object) : m_object(object) {}
    [[nodiscard]] SceneObject object() const { return m_object; }
    [[nodiscard]] Data* data() const {
        Components* c = m_object.components();
        return c && (c->*Member) ? &*(c->*Member) : nullptr;
    }
    // The same for reading only, which leaves the object's components counted as unchanged.
    [[nodiscard]] const Data* readData() const {
        const Components* c = m_object.readComponents();
        return c && (c->*Member) ? &*(c->*Member) : nullptr;
    }
    [[nodiscard]] bool valid() const { return readData() != nullptr; }
    explicit operator bool() const { return valid(); }

protected:
    // A field of the component, or `otherwise` without it, for one look-up of the object.
    template <class T>
    [[nodiscard]] T field(T Data::*member, std::type_identity_t<T> otherwise) const {
        const Data* d = readData();
        return d ? d->*member : otherwise;
    }

    SceneObject m_object;
};

class RigidBody : public ComponentHandle<RigidBodyData, &Components::rigidBody> {
public:
    using ComponentHandle::ComponentHandle;
    void setKinematic(bool k) const {
        if (auto* d = data()) d->kinematic = k;
    }
    void freezeAll() const {
        if (auto* d = data()) d->frozen = static_cast<std::uint8_t>(FreezeAxes::All);
    }
    [[nodiscard]] bool kinematic() const { return field(&RigidBodyData::kinematic, false); }
    [[nodiscard]] std::uint8_t frozen() const { return field(&RigidBodyData::frozen, 0); }
};

class UiText : public ComponentHandle<UiTextData, &Components::text> {
public:
    using ComponentHandle::ComponentHandle;
    [[nodiscard]] std::string text() const { return field(&UiTextData::text, std::string()); }
    void setText(std::string t) const {
        if (auto* d = data()) d->text = std::move(t);
    }
    void setFont(Font f) const {
        if (auto* d = data()) d->font = std::move(f);
    }
    void setColor(Color c) const {
        if (auto* d = data()) d->color = c;
    }
};

class Button : public ComponentHandle<ButtonData, &Components::button> {
public:
    using ComponentHandle::ComponentHandle;
    [[nodiscard]] bool interactable() const { return field(&ButtonData::interactable, false); }
    void setInteractable(bool on) const {
        if (auto* d = data()) d->interactable = on;
    }
};

class Slider : public ComponentHandle<SliderData, &Components::slider> {
public:
    using ComponentHandle::ComponentHandle;
    [[nodiscard]] float value() const { return field(&SliderData::value, 0.0f); }
    // Keeps the value within the slider's range; bindings fire only on a player's move.
    void setValue(float v) const {
        if (auto* d = data()) d->value = v < d->minValue ? d->minValue : (v > d->maxValue ? d->maxValue : v);
    }
};

class AudioSource : public ComponentHandle<AudioSourceData, &Components::audioSource> {
public:
    using ComponentHandle::ComponentHandle;
    // Plays the clip once; a second call while it sounds plays another copy on top.
    void playOneShot(const AudioClip& clip) const {
        if (auto* d = data()) d->pendingOneShots.push_back(clip);
    }
};

class Animator : public ComponentHandle<AnimatorData, &Components::animator> {
public:
    using ComponentHandle::ComponentHandle;
    void setEnabled(bool on) const {
        if (auto* d = data()) d->enabled = on;
    }
    [[nodiscard]] bool enabled() const { return field(&AnimatorData::enabled, false); }
};

class WheelCollider : public ComponentHandle<WheelColliderData, &Components::wheelCollider> {
public:
    using ComponentHandle::ComponentHandle;
    void setSteerAngle(float degrees) const {
        if (auto* d = data()) d->steerAngle = degrees;
    }
    [[nodiscard]] float steerAngle() const { return field(&WheelColliderData::steerAngle, 0.0f); }
    [[nodiscard]] bool isGrounded() const { return field(&WheelColliderData::grounded, false); }
};

class Renderer : public ComponentHandle<RendererData, &Components::renderer> {
public:
    using ComponentHandle::ComponentHandle;
    [[nodiscard]] bool enabled() const { return field(&RendererData::enabled, false); }
    // The renderer's own first material.
    [[nodiscard]] Material* material() const {
        auto* d = data();
        return d && !d->materials.empty() ? &d->materials.front() : nullptr;
    }
};

class Terrain : public ComponentHandle<TerrainData, &Components::terrain> {
public:
    using ComponentHandle::ComponentHandle;
    void setLayers(std::vector<TerrainLayer> layers) const {
        if (auto* d = data()) d->layers = std::move(layers);
    }
};

class DriveController : public ComponentHandle<DriveControllerData, &Components::driveController> {
public:
    using ComponentHandle::ComponentHandle;
    void setEnabled(bool on) const {
        if (auto* d = data()) d->enabled = on;
    }
    [[nodiscard]] bool enabled() const { return field(&DriveControllerData::enabled, false); }
};

class OrbitCamera : public ComponentHandle<OrbitCameraData, &Components::orbitCamera> {
public:
    using ComponentHandle::ComponentHandle;
    [[nodiscard]] Transform target() const { return field(&OrbitCameraData::target, Transform{}); }
    void setTarget(Transform t) const {
        if (auto* d = data()) d->target = t;
    }
};

class ChaseCameraConfig : public ComponentHandle<ChaseCameraConfigData, &Components::chaseCameraConfig> {
public:
    using ComponentHandle::ComponentHandle;
    void setDistance(float d) const {
        if (auto* c = data()) c->distance = d;
    }
    void setHeight(float h) const {
        if (auto* c = data()) c->height = h;
    }
};

class ChaseCameraTarget : public ComponentHandle<ChaseCameraData, &Components::chaseCamera> {
public:
    using ComponentHandle::ComponentHandle;
    [[nodiscard]] SceneObject target() const { return field(&ChaseCameraData::target, SceneObject{}); }
    void setTarget(SceneObject t) const {
        if (auto* d = data()) d->target = t;
    }
};

class VehicleController : public ComponentHandle<VehicleControllerData, &Components::vehicleController> {
public:
    using ComponentHandle::ComponentHandle;
    void setEngineTorque(float torque) const {
        if (auto* c = data()) c->engineTorque = torque;
    }
    // Where two patches of ground overlap, the stronger holds.
    void holdBack(float drag) const {
        if (auto* c = data()) c->groundDrag = std::max(c->groundDrag, drag);
    }
};

class Minimap : public ComponentHandle<MinimapData, &Components::minimap> {
public:
    using ComponentHandle::ComponentHandle;
    [[nodiscard]] const std::vector<SceneObject>& vehicles() const {
        static const std::vector<SceneObject> none;
        const MinimapData* d = readData();
        return d ? d->vehicles : none;
    }
    void setNext(SceneObject next) const {
        if (auto* d = data()) d->next = next;
    }
};

// A light set in the scene; no rule of the game drives it.
using Light = SceneObject;

}  // namespace furrow
