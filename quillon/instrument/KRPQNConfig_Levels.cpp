// The trigger and alarm levels: conversion, the one-count spins and the
// checks of typed levels.

#include "quillon/instrument/KRPQNConfig.h"

void KRPQNConfig::Set_Trigger_Level(bool, int, int, QLineEdit*) {}

void KRPQNConfig::Set_Trigger_Level(bool, int, int, double&) {}

void KRPQNConfig::Set_Trigger_Steps() {}

void KRPQNConfig::txtEST_Validate(int, bool&) {}

void KRPQNConfig::txtEAT_Validate(int, bool&) {}

void KRPQNConfig::WPDField_LostFocus() {}

void KRPQNConfig::DistField_LostFocus() {}

void KRPQNConfig::VScroll1_Change(int) {}

void KRPQNConfig::VScroll2_Change(int) {}
