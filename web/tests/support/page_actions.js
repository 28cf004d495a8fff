// What a person does on the page, for the tests.

/**
 * @typedef {import('playwright-core').Page} Page
 */

/**
 * @param {Page} page
 * @param {number} n column from 1
 * @param {string} text
 */
export async function typeColumn(page, n, text) {
  await page.getByRole('textbox', { name: `Keywords ${n}`, exact: true }).fill(text);
}

/**
 * @param {Page} page
 * @param {number} n
 * @param {boolean} used
 */
export async function setUse(page, n, used) {
  await page.locator(`#use-${n}`).setChecked(used);
}

/**
 * Waits for an element's text to be `text`.
 * @param {Page} page
 * @param {string} selector
 * @param {string} text
 */
export async function waitForText(page, selector, text) {
  await page.waitForFunction(
    ([s, t]) => document.querySelector(s)?.textContent === t,
    [selector, text],
    { timeout: 30_000 },
  ).catch(async (e) => {
    const shown = await page.locator(selector).textContent();
    throw new Error(`${selector} shows ${JSON.stringify(shown)}, not ${JSON.stringify(text)}: ${e.message}`);
  });
}

/**
 * The newest message that starts with one of `starts`, once there is one.
 * @param {Page} page
 * @param {string[]} starts
 */
export async function waitForMessage(page, starts) {
  const handle = await page.waitForFunction(
    (prefixes) => [...document.querySelectorAll('#messages li')].map((li) => li.textContent ?? '')
      .find((text) => prefixes.some((p) => text.startsWith(p))),
    starts,
    { timeout: 60_000 },
  );
  return /** @type {string} */ (await handle.jsonValue());
}

/** @param {Page} page */
export async function messages(page) {
  return page.locator('#messages li').allTextContents();
}

/** @param {Page} page */
export async function clearMessages(page) {
  await page.evaluate(() => document.getElementById('messages')?.replaceChildren());
}

/**
 * Sets the export choices the way a person would, opening them first.
 * @param {Page} page
 * @param {{format?: string, matches?: string[], negative?: boolean, campaign?: string,
 *   campaignFrom?: string, adGroup?: string, adGroupFrom?: string, namesOnly?: boolean, bid?: string, finalUrl?: string,
 *   status?: string, allOrders?: boolean, split?: number, target?: string, output?: string}} c
 */
export async function choose(page, c) {
  if (!(await page.locator('#export').evaluate((d) => /** @type {HTMLDetailsElement} */ (d).open)))
    await page.locator('#export summary').click();
  await page.selectOption('#format', c.format ?? 'lines');
  for (const m of ['broad', 'phrase', 'exact']) await page.locator(`#match-${m}`).setChecked((c.matches ?? []).includes(m));
  await page.locator('#negative').setChecked(c.negative ?? false);
  await page.selectOption('#campaign-from', c.campaignFrom ?? '0');
  await page.fill('#campaign', c.campaign ?? '');
  await page.selectOption('#ad-group-from', c.adGroupFrom ?? '0');
  await page.fill('#ad-group', c.adGroup ?? '');
  if (await page.locator('#names-only').isEnabled()) await page.locator('#names-only').setChecked(c.namesOnly ?? false);
  else if (c.namesOnly) throw new Error('Those columns name only is not open to a tick');
  await page.fill('#bid', c.bid ?? '');
  await page.fill('#final-url', c.finalUrl ?? '');
  await page.selectOption('#status', c.status ?? '');
  await page.locator('#all-orders').setChecked(c.allOrders ?? false);
  await page.fill('#split', String(c.split ?? 0));
  await page.selectOption('#target', c.target ?? 'private');
  await page.fill('#output-name', c.output ?? 'keywords.txt');
}

/**
 * The file chooser that `press` opens. The driver turns on its interception
 * of choosers only when a listener comes, without a reply to wait for, so a
 * key pressed at once may open a chooser it never sees; the listener stays
 * for the whole call and the key is pressed again while no chooser came.
 * @param {Page} page
 * @param {() => Promise<void>} press
 * @returns {Promise<import('playwright-core').FileChooser>}
 */
export async function chooserFrom(page, press) {
  /** @type {(chooser: import('playwright-core').FileChooser) => void} */
  let found = () => {};
  const chosen = new Promise((resolve) => { found = resolve; });
  page.on('filechooser', found);
  try {
    // A round trip after the listener, so the interception is usually on
    // before the first press.
    await page.evaluate(() => 0);
    for (let tries = 1; ; ++tries) {
      await press();
      const chooser = await Promise.race([chosen, new Promise((resolve) => setTimeout(resolve, 5_000, null))]);
      if (chooser) return /** @type {import('playwright-core').FileChooser} */ (chooser);
      if (tries === 6) throw new Error('no file chooser opened');
    }
  } finally {
    page.off('filechooser', found);
  }
}
