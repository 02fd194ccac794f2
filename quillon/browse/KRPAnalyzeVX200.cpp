/*
 * Turns the caller's advanced flag from 1 to 0 when Filter_Order is 0, leaving other values alone.
 */
#include "quillon/browse/KRPAnalyzeVX200.h"

#include "quillon/startup/FilterSettings.h"

void KRPAnalyzeVX200::FilterWave(int &advanced)
{
    if (advanced == 1 && startup::Filter_Settings.Filter_Order == 0)
        advanced = 0;
}

void KRPAnalyzeVX200::Graph_Ponderation() {}

void KRPAnalyzeVX200::Graph_AWeighting2() {}

void KRPAnalyzeVX200::buildControls() {}
