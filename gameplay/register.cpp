/*
 * Ties the gameplay component types to the string names the registry knows them by. The name is
 * passed separately from the type, so renaming a class does not rename its entry.
 */
#include "game/game_registry.h"
#include "gameplay/appointment_book.h"
#include "gameplay/blood_particle_fade.h"
#include "gameplay/customer_lines.h"
#include "gameplay/dialogue_manager.h"
#include "gameplay/pain_face.h"
#include "gameplay/pierced_tatto.h"
#include "gameplay/selected_level_customers.h"
#include "gameplay/studio_machine.h"
#include "gameplay/tattoo_grade.h"
#include "gameplay/tattoo_keeper.h"
#include "platform/core/registry.h"

void registerGameplayComponents(engine::ComponentRegistry& registry) {
    registry.add<SelectedLevelCustomers>("SelectedLevelCustomers");
    registry.add<AppointmentBook>("AppointmentBook");
    registry.add<BloodParticleFade>("BloodParticleFade");
    registry.add<CustomerLines>("CustomerLines");
    registry.add<CustomerPopUpLine>("CustomerPopUpLine");
    registry.add<PiercedTatto>("PiercedTatto");
    registry.add<PainFace>("PainFace");
    registry.add<TattooKeeper>("TattooKeeper");
    registry.add<TattooGrade>("TattooGrade");
    registry.add<StudioMachine>("StudioMachine");
    // Registered under the bare class name, without its namespace, so the string does not follow
    // the C++ qualification.
    registry.add<Vantorel::DialogueScript::DialogueManager>("DialogueManager");
}
